#include "game/ads/APIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/JsonNode.h"
#include "engine/platform/NetworkReachability.h"
#include "game/ads/Datamanager.h"
#include "game/ads/ServerAddresses.h"
#include "game/ads/ServerDataManager.h"

namespace haulway {

std::string& APIManager::endPointUrl(hw::Engine& engine) {
    return ServerAddresses::Of(engine).endPointUrl;
}

namespace {

// A reply is logged cut to this many bytes: the server may send anything.
constexpr std::size_t LoggedReplyBytes = 2000;

// A string value's text without its enclosing double quotes.
std::string Unquoted(const hw::JsonNode& value) {
    return hw::TrimChars(value.ToString(), "\"");
}

}  // namespace

void APIManager::Start() {
    if (!ServerDataManager::Instance) {
        hw::Log::Error("APIManager: no ServerDataManager is registered; no configuration query");
        return;
    }
    gameObject().surviveSceneLoads();
    StartRoutine(wait());
}

hw::Routine APIManager::wait() {
    hw::NetworkReachability& network = hw::NetworkReachability::Of(engine());
    co_await hw::WaitUntil([&network] { return network.reachable(); });
    hw::HttpForm form;
    co_await hw::WaitSeconds(2.f);
    hw::Handle<APIManager> self(this);
    Instance(engine()).CallAPI(
        Method::Get, "gamedetailsdata", form,
        [self](std::string data) {
            if (self) self->GetSucssesResponse(std::move(data));
        },
        [self](std::string data) {
            if (self) self->GetFailResponse(std::move(data));
        });
}

void APIManager::CallAPI(Method method, std::string function, hw::HttpForm formData,
                         Callback OnSuccess, Callback OnFailed) {
    StartRoutine(SendWebRequest(method, std::move(function), std::move(formData),
                                std::move(OnSuccess), std::move(OnFailed)));
}

hw::Routine APIManager::SendWebRequest(Method method, std::string function, hw::HttpForm formData,
                                       Callback OnSuccess, Callback OnFailed) {
    const std::string& base = endPointUrl(engine());
    if (base.empty()) {
        if (OnFailed) OnFailed("no configuration server is set");
        co_return;
    }
    const std::string url = base + "/" + function;
    hw::HttpClient& http = hw::HttpClient::Of(engine());
    hw::HttpRequest request = method == Method::Get ? http.Get(url) : http.PostForm(url, formData);
    co_await request;
    const hw::HttpResult& result = request.result();
    if (result.networkError) {
        if (OnFailed) OnFailed(result.error);
    } else if (OnSuccess) {
        OnSuccess(result.body);
    }
}

// The reply is used only when its "status" is the bare number 200. The app's
// entry in "data" is the first whose "token_no", without its quotes, equals
// TokenNum exactly. Its values replace the identity and the ad identifiers in
// a fixed order, then "start_ad" sets the switch: off for the bare literal
// false, on for anything else. Values are read as their JSON text, so a quoted
// "200" or "false" is not the number or the literal. A key that is missing, or
// an entry that is no object, ends the reading there without a word, keeping
// what was already taken.
void APIManager::GetSucssesResponse(std::string data) {
    std::string error;
    const hw::JsonNode reply = hw::JsonNode::Parse(data, &error);
    if (!reply) {
        hw::Log::Info("The configuration reply is not JSON: " +
                      hw::Log::Excerpt(error, LoggedReplyBytes));
        return;
    }
    hw::Log::Info(hw::Log::Excerpt(reply.ToString(), LoggedReplyBytes));
    try {
        if (hw::TrimSpace(reply["status"].ToString()) != "200") return;
        const hw::JsonNode list = reply["data"];
        const int count = list.Count();
        hw::Log::Info(std::to_string(count));
        if (count < 1) return;
        ServerDataManager* server = ServerDataManager::Instance.get();
        if (!server) return;
        int match = -1;
        for (int i = 0; i < count && match < 0; ++i)
            if (Unquoted(list[static_cast<size_t>(i)]["token_no"]) == server->TokenNum) match = i;
        if (match < 0) return;
        const hw::JsonNode entry = list[static_cast<size_t>(match)];
        hw::Log::Info("name==>" + hw::Log::Excerpt(Unquoted(entry["name"]), LoggedReplyBytes));
        server->GameName = Unquoted(entry["name"]);
        server->TokenNum = Unquoted(entry["token_no"]);
        server->PrimaryIntId = Unquoted(entry["admob_init"]);
        server->PrimaryVideoId = Unquoted(entry["admob_rewarded"]);
        server->FallbackAppID = Unquoted(entry["unity_appid"]);
        server->FallbackIntID = Unquoted(entry["unity_init"]);
        server->FallbackVideoID = Unquoted(entry["unity_reward"]);
        const std::string startAd = hw::TrimSpace(entry["start_ad"].ToString());
        Datamanager* switchOwner = Datamanager::Instance.get();
        if (!switchOwner) return;
        if (startAd == "false") {
            switchOwner->set_isads(0);
            hw::Log::Info("0000000000000");
        } else {
            switchOwner->set_isads(1);
            hw::Log::Info("1111111111111");
        }
    } catch (const hw::JsonReadError&) {
        // Ends silently at the first key that is missing.
    }
}

void APIManager::GetFailResponse(std::string data) {
    (void)data;
}

const hw::ExposedType& APIManager::Exposed() {
    static const auto table =
        hw::Exposure<APIManager>("APIManager").property("endPointUrl", [](const APIManager& a) {
            return APIManager::endPointUrl(a.engine());
        });
    return table;
}

}  // namespace haulway
