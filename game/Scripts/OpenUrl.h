#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace haulway {

// A web-link button: opens `link` in the system browser by starting the
// system's opener with the address as its one argument (never through a shell).
class OpenUrl : public hw::Behaviour {
  public:
    std::string link;
    std::string opener = "xdg-open";

    void OpenLink();

    static const hw::ExposedType& Exposed();
    const hw::ExposedType* exposed() const override { return &Exposed(); }

  protected:
    void Update() override { reap(false); }
    void OnDestroy() override { reap(false); }

  private:
    // Collects finished openers so they leave no zombie processes behind.
    void reap(bool wait);
    std::vector<int> running_;
};

}  // namespace haulway
