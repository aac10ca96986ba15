#pragma once

namespace haulway {

// The managers' single-instance contract: a manager claims its registered instance
// under the one rule of RegisteredInstance (the first one stays, a newcomer gives way).
class ISingleton {
  public:
    virtual ~ISingleton() = default;
    virtual void singleton() = 0;
};

}  // namespace haulway
