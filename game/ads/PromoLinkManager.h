#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/platform/UrlOpener.h"
#include "game/base/RegisteredInstance.h"

namespace haulway {

// The promotional web link and its buttons: the buttons, hidden at first, are
// shown once ads are on; a press opens the link in the system browser while
// ads are on and the device is online.
class PromoLinkManager : public hw::Behaviour {
  public:
    static RegisteredInstance<PromoLinkManager> Instance;
    // The promotional address: the deployment's (ServerAddresses) when the manager is
    // created, unless the scene has set one already; the scene may set it later too.
    std::string url;
    std::vector<hw::Handle<hw::GameObject>> promoButtons;
    std::string opener = "xdg-open";

    void ShowPromoLink();
    hw::Routine wait();

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override;
    void Start() override { StartRoutine(wait()); }
    void Update() override { urls_.reap(); }

  private:
    hw::UrlOpener urls_;
};

}  // namespace haulway
