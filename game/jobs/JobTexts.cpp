/*
 * Formats job values as text for labels, without touching any label itself.
 */
#include "game/jobs/JobTexts.h"

#include <cstdio>

#include "game/world/City.h"

namespace haulway::JobTexts {

std::string Distance(float km) {
    char text[32];
    // A text too long for the buffer is cut short, not written past its end.
    std::snprintf(text, sizeof text, "%.2f KM", static_cast<double>(km));
    return text;
}

std::string CityName(const City* city) {
    return city ? std::string(DataContainer::LocationName(city->location)) : std::string();
}

}  // namespace haulway::JobTexts
