#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace haulway {

// Raised by DataSerializer when a file cannot be opened, read, parsed or written,
// or holds a root of another type; `code` is the system's reason when it gave one.
class SerializationError : public std::runtime_error {
  public:
    explicit SerializationError(const std::string& what, std::error_code code = {})
        : std::runtime_error(what), code_(code) {}
    std::error_code code() const { return code_; }

  private:
    std::error_code code_;
};

}  // namespace haulway
