#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace hw {

// Plays one named clip at a time on an object's parts: a clip turns child
// objects through key poses (local Euler angles, eased linearly between keys)
// and loops. The game's walkers stand, walk and run with it.
class Animation : public Behaviour {
  public:
    struct Key {
        float time = 0.f;  // seconds from the clip's start
        Vec3 euler{0.f};
    };
    struct Track {
        std::string part;  // path of a child below this object ("LegL", "Body/ArmR")
        std::vector<Key> keys;
    };
    struct Clip {
        float length = 1.f;  // seconds of one loop
        std::vector<Track> tracks;
    };

    void addClip(const std::string& name, Clip clip);
    bool hasClip(const std::string& name) const { return clips_.count(name) > 0; }
    // Plays the clip from its start, or keeps playing it if it is the one playing;
    // false (and nothing changes) for a name that is no clip.
    bool Play(const std::string& name);
    const std::string& playing() const { return current_; }
    bool isPlaying(const std::string& name) const { return !current_.empty() && current_ == name; }
    float clipTime() const { return time_; }

  protected:
    void Update() override;

  private:
    void pose(float t);

    std::map<std::string, Clip> clips_;
    std::string current_;
    float time_ = 0.f;
    std::vector<Handle<GameObject>> parts_;  // the current clip's tracks' objects
};

}  // namespace hw
