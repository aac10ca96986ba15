#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Exposure.h"

namespace haulway::testing {

// One exposed field set by its name: the value given and how to read the member
// that the name should reach, straight from the object.
struct SetByName {
    std::string name;
    hw::Json value;
    std::function<hw::Json()> member;
};

// Sets each field by name and reads it back, by name and from the member itself, so that
// a name that reaches the wrong member, or a field that drops or bends its value, fails.
// Each value must differ from what the member holds before, or the case could not fail.
inline void ExpectSetByNameReadsBack(const hw::ExposedType& type, void* object,
                                     const std::vector<SetByName>& fields) {
    for (const SetByName& f : fields) {
        SCOPED_TRACE(type.typeName() + "." + f.name);
        ASSERT_NE(f.member(), f.value) << "the value is the member's already";
        type.set(object, f.name, f.value);
        EXPECT_EQ(type.get(object, f.name), f.value);
        EXPECT_EQ(f.member(), f.value);
    }
}

}  // namespace haulway::testing
