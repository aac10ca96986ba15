/*
 * Poses child objects from keyed Euler angles while a looping clip plays. Play looks up the clip's
 * parts once and shows its first pose; Update then advances the clock, wraps it and poses the same
 * parts again. The track list and parts_ run in parallel, index by index.
 */
#include "engine/scene/Animation.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace hw {
namespace {

Vec3 Sample(const std::vector<Animation::Key>& keys, float t) {
    if (keys.empty()) return Vec3(0.f);
    if (t <= keys.front().time) return keys.front().euler;
    // Keys must be in ascending time order. With keys at 0 s and 2 s, t = 0.5 gives f = 0.25. Two
    // keys at one time make a jump: the earlier one holds at that instant and the later one starts
    // the next span.
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        const Animation::Key& a = keys[i - 1];
        const Animation::Key& b = keys[i];
        const float span = b.time - a.time;
        const float f = span > 0.f ? (t - a.time) / span : 1.f;
        return a.euler + f * (b.euler - a.euler);
    }
    return keys.back().euler;
}

}  // namespace

void Animation::addClip(const std::string& name, Clip clip) {
    // Written as a negated test so that NaN is caught too; Update divides by this length in fmod.
    if (!(clip.length > 0.f)) {
        Log::Warning("Animation clip '" + name + "' on '" + gameObject().name() +
                     "' needs a positive length; it plays as one second");
        clip.length = 1.f;
    }
    clips_[name] = std::move(clip);
}

bool Animation::Play(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return false;
    if (current_ == name) return true;
    current_ = name;
    time_ = 0.f;
    parts_.clear();
    for (const Track& track : it->second.tracks) {
        GameObject* part = gameObject().findChild(track.part);
        if (!part)
            Log::Warning("Animation clip '" + name + "' on '" + gameObject().name() +
                         "' names no part '" + track.part + "'");
        // A missing part still takes a slot as a null handle, otherwise the later tracks would
        // turn the wrong objects.
        parts_.emplace_back(part);
    }
    pose(0.f);
    return true;
}

void Animation::Update() {
    if (current_.empty()) return;
    const float length = clips_.at(current_).length;
    // fmod keeps the overshoot: with a length of 1, 0.9 + 0.3 continues at 0.2.
    time_ = std::fmod(time_ + engine().time().deltaTime, length);
    pose(time_);
}

void Animation::pose(float t) {
    const Clip& clip = clips_.at(current_);
    for (size_t i = 0; i < clip.tracks.size() && i < parts_.size(); ++i)
        if (GameObject* part = parts_[i].get())
            part->transform().setLocalEulerAngles(Sample(clip.tracks[i].keys, t));
}

}  // namespace hw
