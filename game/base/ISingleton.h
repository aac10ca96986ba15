#pragma once

namespace haulway {

// The managers' single-instance contract: if an instance is already registered,
// the newcomer's object destroys itself at once; otherwise it registers itself.
class ISingleton {
  public:
    virtual ~ISingleton() = default;
    virtual void singleton() = 0;
};

}  // namespace haulway
