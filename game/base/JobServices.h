#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace haulway {

class Mission;
class MissionPoint;

// What the world asks of the jobs: the running job, and the parts of a mission point
// that show (the point itself and its invitation label), so that a city sets its
// mission points for the job without including the jobs. The mission master provides
// it to its engine while it is the registered one (hw::Services).
class JobServices {
  public:
    virtual ~JobServices() = default;

    // The running job, or null while none runs.
    virtual const Mission* runningJob() const = 0;
    virtual hw::GameObject& pointObject(const MissionPoint& point) const = 0;
    // The point's "GET JOB" label (getjobText), or null when it has none.
    virtual hw::GameObject* pointLabel(const MissionPoint& point) const = 0;

    // The jobs of `engine`, or null while it has no mission master.
    static const JobServices* Of(hw::Engine& engine) {
        return engine.services().get<JobServices>();
    }
};

}  // namespace haulway
