#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace haulway {

class City;
class MapView;

// On the map screen: the running job's destination city is the one the map
// rings, with no job none; it is handed to the map when the screen opens and
// whenever the job changes while it is open.
class MapDestination : public hw::Behaviour {
  public:
    hw::Handle<MapView> view;

    static const hw::ExposedType& Exposed();

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    City* jobCity() const;
    const City* handed_ = nullptr;  // compared only, never followed
};

}  // namespace haulway
