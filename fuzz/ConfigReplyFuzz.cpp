// Fuzzes the reading of the configuration server's reply: the JSON reader and
// the rules that take the app's entry from it and set the ads switch. Nothing
// may escape it; the switch ends 0 or 1, it is 1 only after the line that says
// so, and the app's token never changes (the entry is matched by it).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/ads/APIManager.h"
#include "game/ads/Datamanager.h"
#include "game/ads/ServerDataManager.h"

namespace {

struct Client {
    std::filesystem::path folder;
    hw::Engine engine;
    haulway::ServerDataManager* server = nullptr;
    haulway::Datamanager* ads = nullptr;
    haulway::APIManager* api = nullptr;

    Client() {
        std::string name =
            (std::filesystem::temp_directory_path() / "haulway-fuzz-XXXXXX").string();
        folder = ::mkdtemp(name.data());
        engine.addSystem(std::make_unique<hw::Platform>(folder));
        hw::GameObject& o = engine.createObject("ServerData");
        server = &o.addComponent<haulway::ServerDataManager>();
        ads = &o.addComponent<haulway::Datamanager>();
        api = &engine.createObject("APIManager").addComponent<haulway::APIManager>();
    }
    ~Client() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void reset() {
        server->TokenNum = "haulway-0001";
        server->GameName = server->PrimaryIntId = server->PrimaryVideoId = "old";
        server->FallbackAppID = server->FallbackIntID = server->FallbackVideoID = "old";
        if (ads->isads() != 0) ads->set_isads(0);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Client client;
    client.reset();
    hw::LogCapture log;
    client.api->GetSucssesResponse(std::string(reinterpret_cast<const char*>(data), size));
    const int isads = client.ads->isads();
    if (isads != 0 && isads != 1) std::abort();
    if (isads == 1 && (log.lines().empty() || log.lines().back().text != "1111111111111"))
        std::abort();
    if (client.server->TokenNum != "haulway-0001") std::abort();
    return 0;
}
