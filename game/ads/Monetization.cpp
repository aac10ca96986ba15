/*
 * Wires the ads feature into the engine in separate stages. RegisterMonetization copies the
 * deployment's addresses and network settings into the engine's services and makes the managers
 * visible to the inspector. BuildMonetization creates the objects: those that live through scene
 * loads only if none exists yet, the rewarded ads and the ad timer on every call. BuildPromoButton
 * adds the link button under a given parent, and AdsDump reports the state of it all as JSON.
 */
#include "game/ads/Monetization.h"

#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/core/Inspector.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiBuilder.h"
#include "game/ads/APIManager.h"
#include "game/ads/AdTimerInit.h"
#include "game/ads/AdTimerShow.h"
#include "game/ads/Datamanager.h"
#include "game/ads/Deployment.h"
#include "game/ads/FallbackInterstitialAds.h"
#include "game/ads/FallbackRewardedAds.h"
#include "game/ads/InterstitialAdManager.h"
#include "game/ads/PromoLinkManager.h"
#include "game/ads/RewardedAdManager.h"
#include "game/ads/ServerAddresses.h"
#include "game/ads/ServerDataManager.h"
#include "game/save/DataContainer.h"
#include "game/widgets/ScreenKit.h"

namespace haulway {
namespace {

// `get` runs at each lookup, so the inspector follows an instance that is created, replaced or
// destroyed after registration. T has to be named by the caller, because it cannot be deduced from
// a lambda.
template <class T>
void AddInstance(hw::Inspector& inspector, const char* name, T* (*get)()) {
    inspector.addInstance(name, [get] { return hw::Inspector::Target{get(), &T::Exposed()}; });
}

}  // namespace

void RegisterMonetization(hw::Engine& engine, const Deployment& deployment) {
    ServerAddresses& addresses = ServerAddresses::Of(engine);
    addresses.endPointUrl = deployment.endPointUrl();
    addresses.promoUrl = deployment.promoUrl;
    std::string host = deployment.host;
    // The reachability target takes the bare address, while the URL above keeps the brackets:
    // "[::1]" has 5 characters, and substr(1, 3) gives "::1".
    if (host.size() > 2 && host.front() == '[') host = host.substr(1, host.size() - 2);
    hw::NetworkReachability::Of(engine).setTarget(host, deployment.port);
    hw::ads::AdService::Of(engine).settings() = deployment.adNetworks;

    auto& inspector = hw::Inspector::Of(engine);
    AddInstance<ServerDataManager>(inspector, "ServerDataManager",
                                   [] { return ServerDataManager::Instance.get(); });
    AddInstance<Datamanager>(inspector, "Datamanager", [] { return Datamanager::Instance.get(); });
    AddInstance<APIManager>(inspector, "APIManager", [] { return APIManager::instance.get(); });
    AddInstance<InterstitialAdManager>(inspector, "InterstitialAdManager",
                                       [] { return InterstitialAdManager::Instance(); });
    AddInstance<RewardedAdManager>(inspector, "RewardedAdManager",
                                   [] { return RewardedAdManager::Instance.get(); });
    AddInstance<FallbackInterstitialAds>(inspector, "FallbackInterstitialAds",
                                         [] { return FallbackInterstitialAds::Instance(); });
    AddInstance<FallbackRewardedAds>(inspector, "FallbackRewardedAds",
                                     [] { return FallbackRewardedAds::Instance(); });
    AddInstance<PromoLinkManager>(inspector, "PromoLinkManager",
                                  [] { return PromoLinkManager::Instance.get(); });
    AddInstance<AdTimerShow>(inspector, "AdTimerShow", [] { return AdTimerShow::Instance.get(); });
    // The dump lambda keeps this pointer and uses it whenever a dump is made, so the engine must
    // outlive the registered section.
    hw::Engine* enginePtr = &engine;
    inspector.addDumpSection("ads", [enginePtr] { return AdsDump(*enginePtr); });
}

void BuildMonetization(hw::Engine& engine, const Deployment& deployment) {
    // The ServerDataManager stands for the whole group: when one is found, the Datamanager and the
    // APIManager are not created either. A new Datamanager would set the switch back to 0, and a
    // new APIManager would send another query.
    if (!engine.findObjectOfType<ServerDataManager>(true)) {
        // One per run, so that the switch that the reply set holds in every scene.
        hw::GameObject& server = engine.createObject("ServerData");
        server.surviveSceneLoads();
        // These are the starting identifiers, in use until the server's reply replaces some of
        // them.
        server.addComponent<ServerDataManager>().identity() = deployment.identity;
        server.addComponent<Datamanager>();
        engine.createObject("APIManager").addComponent<APIManager>();
    }
    if (!engine.findObjectOfType<InterstitialAdManager>(true))
        engine.createObject("InterstitialAds").addComponent<InterstitialAdManager>();
    // testMode is set only when the object is created, so a later call with another deployment
    // does not change an existing one.
    if (!engine.findObjectOfType<FallbackInterstitialAds>(true))
        engine.createObject("FallbackInterstitialAds")
            .addComponent<FallbackInterstitialAds>()
            .testMode = deployment.testMode;
    if (!engine.findObjectOfType<FallbackRewardedAds>(true))
        engine.createObject("FallbackRewardedAds").addComponent<FallbackRewardedAds>().testMode =
            deployment.testMode;
    // No search comes first here: each call makes a new object.
    engine.createObject("RewardedAds").addComponent<RewardedAdManager>();

    hw::GameObject& timer = engine.createObject("AdTimer");
    AdTimerShow& pause = timer.addComponent<AdTimerShow>();
    timer.addComponent<AdTimerInit>().test_ads = deployment.testMode;
    // The callbacks hold a handle and test it, so one that arrives after this timer is destroyed
    // does nothing.
    hw::Handle<AdTimerShow> h(&pause);
    // Ties the game's pause to the ad's screen: the first callback stops clock and sound through
    // PauseOn, the second restores them through PauseOff. They have to come as a pair, or the game
    // stays stopped.
    hw::ads::AdService::Of(engine).addScreenListener(
        pause,
        [h] {
            if (h) h->PauseOn();
        },
        [h] {
            if (h) h->PauseOff();
        });
}

void BuildPromoButton(hw::GameObject& parent) {
    hw::Button& button = hw::UiBuilder::CreateButton(parent, "Promo", {0.5f, 0.f}, {0.f, 40.f},
                                                     {420.f, 90.f}, "MORE GAMES", screens::Accent);
    // The button starts hidden; the manager gets it through promoButtons.
    button.gameObject().setActive(false);
    // The manager sits on an object of its own beside the button, so that hiding the button does
    // not deactivate the manager too.
    hw::GameObject& holder = parent.engine().createObject("PromoLink", &parent.transform());
    PromoLinkManager& promo = holder.addComponent<PromoLinkManager>();
    promo.promoButtons.emplace_back(&button.gameObject());
    hw::Handle<PromoLinkManager> h(&promo);
    button.onClick.addListener([h] {
        if (h) h->ShowPromoLink();
    });
}

hw::Json AdsDump(hw::Engine& engine) {
    hw::Json j;
    // Read from the settings and not through the Datamanager, so the value is reported even when
    // no instance is registered; a setting never stored reads 0.
    j["isads"] = hw::Platform::Of(engine).settings().get(SettingKeys::IsAds, 0);
    j["network"] = hw::NetworkReachability::Of(engine).reachable();
    j["endPointUrl"] = APIManager::endPointUrl(engine);
    if (const ServerDataManager* s = ServerDataManager::Instance.get()) {
        // The member pointers belong to AdIdentity and apply directly to the ServerDataManager,
        // which holds the values currently in use, not those of the deployment file.
        for (const AdIdentity::Text& id : AdIdentity::AdIds())
            j["ids"][id.name] = s->*id.member;
        for (const AdIdentity::Text& app : AdIdentity::App())
            j["app"][app.name] = s->*app.member;
    } else {
        // Explicit nulls keep both keys in the dump, so a reader can tell a missing manager from a
        // missing section.
        j["ids"] = nullptr;
        j["app"] = nullptr;
    }
    const auto& http = hw::HttpClient::Of(engine);
    j["requests"] = {{"started", http.started()}, {"inFlight", http.inFlight()}};
    j["networks"] = hw::ads::AdService::Of(engine).toJson();
    if (const PromoLinkManager* p = PromoLinkManager::Instance.get()) {
        // True as soon as one listed button still exists and is active. Entries are tested first
        // because a button may have been destroyed while its handle stays in the list.
        bool shown = false;
        for (const auto& b : p->promoButtons)
            shown = shown || (b && b->activeSelf());
        j["promo"] = {{"url", p->url}, {"buttonsShown", shown}};
    } else {
        j["promo"] = nullptr;
    }
    return j;
}

}  // namespace haulway
