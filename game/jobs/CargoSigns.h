#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace haulway {

// On a trailer: the lettering of each cargo it can carry. Each time the trailer
// is coupled for a job, only the job's cargo is written on it.
class CargoSigns : public hw::Behaviour {
  public:
    struct Sign {
        std::string cargo;
        hw::Handle<hw::GameObject> lettering;
    };
    std::vector<Sign> signs;

    // The cargo written on the trailer now; empty when none is.
    std::string shown() const;

    static const hw::ExposedType& Exposed();

  protected:
    void OnEnable() override;
};

}  // namespace haulway
