/*
 * Registers the app with the configuration server once per installation and exposes the identity's
 * fields to the console. Start decides from the server address and a stored flag whether to run
 * Upload, which posts the form and logs the outcome. Nothing else waits for that outcome.
 */
#include "game/ads/ServerDataManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Platform.h"
#include "game/ads/APIManager.h"
#include "game/save/DataContainer.h"

namespace haulway {

RegisteredInstance<ServerDataManager> ServerDataManager::Instance;

void ServerDataManager::Start() {
    if (APIManager::endPointUrl(engine()).empty()) {
        // A build without a server registers nothing, so that a later one with a
        // server still registers on its first launch.
        hw::Log::Info("No configuration server is set: the app does not register, ads stay off");
        return;
    }
    hw::StoredSettings& settings = hw::Platform::Of(engine()).settings();
    // A missing flag reads as 0, which means that no registration has been started yet.
    if (settings.get(SettingKeys::FirstTime, 0) != 0) return;
    StartRoutine(Upload());
    // Set before the post completes: a registration that fails is not tried again.
    settings.set(SettingKeys::FirstTime, 1);
}

hw::Routine ServerDataManager::Upload() {
    hw::HttpForm form;
    form.AddField("name", GameName);
    form.AddField("package_name", PkgName);
    form.AddField("token_no", TokenNum);
    hw::HttpRequest request = hw::HttpClient::Of(engine()).PostForm(
        APIManager::endPointUrl(engine()) + "/adddetails", form);
    // The routine is suspended here until the request is done; the result is read only after that.
    co_await request;
    const hw::HttpResult& result = request.result();
    if (result.networkError || result.httpError())
        hw::Log::Info(result.error);
    else
        hw::Log::Info("Token Success!");
}

const hw::ExposedType& ServerDataManager::Exposed() {
    using S = ServerDataManager;
    // Built once, on the first call, from the identity's own lists, so a text added to either list
    // is exposed without a change here. The casts turn pointers to members of the base AdIdentity
    // into pointers to members of this class.
    static const auto table = [] {
        hw::Exposure<S> t("ServerDataManager");
        for (const AdIdentity::Text& id : AdIdentity::AdIds())
            std::move(t).field(id.name, static_cast<std::string S::*>(id.member));
        for (const AdIdentity::Text& app : AdIdentity::App())
            std::move(t).field(app.name, static_cast<std::string S::*>(app.member));
        return t;
    }();
    return table;
}

}  // namespace haulway
