#pragma once

#include <stdexcept>

namespace haulway {

// Raised by DataSerializer when a file cannot be opened, read, parsed or written,
// or holds a root of another type.
class SerializationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace haulway
