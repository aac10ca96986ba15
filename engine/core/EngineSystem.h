#pragma once

namespace hw {

// A subsystem the engine steps each frame (physics, input, audio).
// Systems are owned by the engine and reached through Engine::system<T>().
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // Before the fixed steps of a frame: read input, poll devices.
    virtual void beginFrame() {}
    // One fixed step of scaled time.
    virtual void fixedStep(float dt) { (void)dt; }
    // After the deferred destroys of a frame.
    virtual void endFrame() {}
};

}  // namespace hw
