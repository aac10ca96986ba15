#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/platform/UrlOpener.h"

namespace haulway {

// A web-link button: opens `link` in the system browser (see hw::UrlOpener:
// the system's opener with the address as its one argument, never a shell).
class OpenUrl : public hw::Behaviour {
  public:
    std::string link;
    std::string opener = "xdg-open";

    void OpenLink();

    static const hw::ExposedType& Exposed();

  protected:
    void Update() override { urls_.reap(); }

  private:
    hw::UrlOpener urls_;
};

}  // namespace haulway
