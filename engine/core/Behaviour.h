#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace hw {

class Collider;
struct Collision;

// A component with per-frame calls, routines and named timers.
class Behaviour : public Component {
  public:
    Behaviour();
    ~Behaviour() override;

    // Runs the routine's first step now, then resumes it on later frames.
    // Does nothing (with a warning) while the object is inactive.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Calls `action` after `first` seconds of game time, then every `every` seconds,
    // addressed by `name`; a period of 0 or less calls it once.
    void InvokeRepeating(const std::string& name, float first, float every,
                         std::function<void()> action);
    void Invoke(const std::string& name, float delay, std::function<void()> action);
    // Same, calling the exposed operation `name` of this behaviour.
    void InvokeRepeating(const std::string& name, float first, float every);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    virtual void Start() {}
    // Left as they are here, these tell the engine that the class has nothing to do in
    // that pass, and the engine calls them no more.
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    // The application goes to the background (true) or comes back (false). A phone
    // may end a background application without any further call.
    virtual void OnApplicationPause(bool) {}
    // The application ends; runs before the objects are disabled and destroyed.
    virtual void OnApplicationQuit() {}
    // The player asks the application to end: false holds it running (the behaviour then
    // asks them, and calls Engine::quit if they still want to go).
    virtual bool OnApplicationWantsToQuit() { return true; }

  private:
    friend class Engine;
    enum Pass : unsigned char { FixedPass = 1, UpdatePass = 2, LatePass = 4 };
    void leftEmpty(Pass pass);

    bool started_ = false;
    unsigned char emptyPasses_ = 0;  // the passes whose call does nothing
    int order_ = -1;                 // index in the engine's list of behaviours, in creation order
    int liveIndex_ = -1;             // index in the engine's list of live behaviours
};

}  // namespace hw
