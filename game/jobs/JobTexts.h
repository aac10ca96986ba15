#pragma once

#include <string>

namespace haulway {

class City;

// How the job screens and the destination panel write a job's values.
namespace JobTexts {

// Kilometres with two decimals and the unit: "1.25 KM".
std::string Distance(float km);
// The member name of the city's location ("MUNICH"); empty for none.
std::string CityName(const City* city);

}  // namespace JobTexts
}  // namespace haulway
