#pragma once

#include <filesystem>
#include <string>

#include "engine/ads/AdService.h"
#include "game/ads/AdIdentity.h"

namespace haulway {

// The settings of one deployment of the game, read from a JSON file
// (assets/deployment.json unless the command line names another): the
// configuration server's host, port and path, the promotional link, the app's
// identity as registered with the server, the ad identifiers used until the
// server's reply replaces them, and how the stand-in ad networks behave.
// Without a host the game sends no request and ads stay off.
struct Deployment {
    std::string host;
    int port = 8080;
    std::string path = "/game";
    std::string promoUrl;
    AdIdentity identity;

    bool testMode = true;
    hw::ads::AdService::Settings adNetworks;

    // "http://host:port/path", or empty without a host.
    std::string endPointUrl() const;

    static std::filesystem::path DefaultFile();
    // Reads `file`; every value that is missing or unusable keeps its default,
    // with one log line naming it. A file that cannot be read at all gives the
    // defaults: no server, so no request and ads off.
    static Deployment Read(const std::filesystem::path& file);
    static Deployment Parse(const std::string& text, const std::string& fileName);

    // A host name or an address, with nothing that could change the address
    // built from it (no scheme, user, port, path or white space).
    static bool IsHost(const std::string& host);
    // A path of plain segments from the root: "/game".
    static bool IsPath(const std::string& path);
};

}  // namespace haulway
