/*
 * Builds the table that exposes a light's fields by name, once on the first call; later calls
 * return the same table.
 */
#include "engine/core/LightSource.h"

namespace hw {

const ExposedType& LightSource::Exposed() {
    static const auto table = Exposure<LightSource>("LightSource")
                                  .field("type", &LightSource::type)
                                  .field("color", &LightSource::color)
                                  .field("intensity", &LightSource::intensity)
                                  .field("range", &LightSource::range);
    return table;
}

}  // namespace hw
