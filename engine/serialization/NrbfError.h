#pragma once

#include <stdexcept>

namespace hw::nrbf {

// A stream that is not a well-formed object graph, or a graph that cannot be written.
class NrbfError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace hw::nrbf
