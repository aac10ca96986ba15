#pragma once

namespace hw {

// One address per type, the same in every file: the key of a type in the lists of events
// and services (Events, Services). An engine has a handful of such types, so a short list
// searched in order is quicker than hashing type names.
template <class T>
const void* TypeKey() {
    static const char key = 0;
    return &key;
}

}  // namespace hw
