/*
 * Turns the deployment JSON into a Deployment, starting from the defaults and overwriting just the
 * values that pass their checks. Read loads the file and hands its text to Parse, which walks the
 * sections with a Reader; the Reader logs what it cannot use and leaves the target untouched. A
 * bad value therefore costs only itself, while an unreadable file or a root that is not an object
 * gives the defaults as a whole.
 */
#include "game/ads/Deployment.h"

#include <algorithm>
#include <cctype>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/UrlOpener.h"
#include "game/base/ContentFile.h"

namespace haulway {
namespace {

// Reads the values of one file and says, once per value, what it could not use.
class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Returns null both for an absent key and for a value of the wrong type, but logs only the
    // latter. The readers below accept a null parent, so a section may be passed on without a
    // test.
    const hw::Json* object(const hw::Json& parent, const std::string& key) {
        if (!parent.contains(key)) return nullptr;
        const hw::Json& v = parent[key];
        if (v.is_object()) return &v;
        complain(key, "should be an object");
        return nullptr;
    }
    void text(const hw::Json* parent, const std::string& key, std::string& out) {
        if (!parent || !parent->contains(key)) return;
        const hw::Json& v = (*parent)[key];
        if (v.is_string())
            out = v.get<std::string>();
        else
            complain(key, "should be text");
    }
    void flag(const hw::Json* parent, const std::string& key, bool& out) {
        if (!parent || !parent->contains(key)) return;
        const hw::Json& v = (*parent)[key];
        if (v.is_boolean())
            out = v.get<bool>();
        else
            complain(key, "should be true or false");
    }
    // Both limits are inclusive, and a value outside them is rejected, not clamped: with 0 to 600,
    // 600 is taken and 601 leaves `out` as it was.
    void number(const hw::Json* parent, const std::string& key, double low, double high,
                double& out) {
        if (!parent || !parent->contains(key)) return;
        const hw::Json& v = (*parent)[key];
        if (v.is_number() && v.get<double>() >= low && v.get<double>() <= high)
            out = v.get<double>();
        else
            complain(key, "should be a number from " + hw::Json(low).dump() + " to " +
                              hw::Json(high).dump());
    }
    // Reads a text that must also satisfy `check`. `out` holds the default on entry and changes
    // only once the new value has passed.
    template <class Check>
    void checked(const hw::Json* parent, const std::string& key, std::string& out, Check check,
                 const std::string& what) {
        // Works on a copy, so that a rejected text never reaches `out`.
        std::string value = out;
        text(parent, key, value);
        // Equal means that the key is absent, has the wrong type or repeats the default. Returning
        // here also avoids a second complaint after text() has logged the wrong type.
        if (value == out) return;
        if (check(value))
            out = value;
        else
            complain(key, what);
    }
    void complain(const std::string& key, const std::string& problem) {
        hw::Log::Error(file_ + ": '" + key + "' " + problem + "; its default is used");
    }

  private:
    std::string file_;
};

// Takes an unsigned char because std::isalnum is undefined for negative values, which a plain char
// can hold for bytes above 127.
bool HostCharacter(unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == '_';
}

}  // namespace

// Joins the parts without escaping them, which is why Parse takes the host and path only through
// IsHost and IsPath. The empty host is caught first, since the default port and path would
// otherwise still form an address.
std::string Deployment::endPointUrl() const {
    if (host.empty()) return {};
    return "http://" + host + ":" + std::to_string(port) + path;
}

bool Deployment::IsHost(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    // A bracketed IPv6 address: "[::1]" has its inner "::1" checked for hex digits, colons and
    // dots. "[]" fails the size test and falls through to the last line, where '[' is not a host
    // character.
    if (host.front() == '[' && host.back() == ']' && host.size() > 2)
        return std::all_of(host.begin() + 1, host.end() - 1, [](unsigned char c) {
            return std::isxdigit(c) || c == ':' || c == '.';
        });
    return host.front() != '-' && std::all_of(host.begin(), host.end(), HostCharacter);
}

bool Deployment::IsPath(const std::string& path) {
    // "/game" passes; "", "game" and "/a//b" do not.
    if (path.empty() || path.front() != '/' || path.find("//") != std::string::npos) return false;
    return std::all_of(path.begin(), path.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    });
}

std::filesystem::path Deployment::DefaultFile() {
    return ContentFile::Folder() / "deployment.json";
}

Deployment Deployment::Read(const std::filesystem::path& file) {
    std::string text;
    if (!hw::ReadWholeFile(file, text)) {
        hw::Log::Error("The deployment settings " + file.string() +
                       " cannot be read; no configuration server, ads stay off");
        return {};
    }
    return Parse(text, file.filename().string());
}

Deployment Deployment::Parse(const std::string& text, const std::string& fileName) {
    Deployment d;
    hw::Json root;
    // A syntax error must not leave this function: it is logged, and the untouched defaults are
    // returned.
    try {
        root = hw::ParseJson(text);
    } catch (const hw::JsonTextError& e) {
        hw::Log::Error(fileName + " " + e.what() + "; no configuration server, ads stay off");
        return d;
    }
    if (!root.is_object()) {
        hw::Log::Error(fileName + " is not a JSON object; no configuration server, ads stay off");
        return d;
    }
    Reader r(fileName);
    if (const hw::Json* server = r.object(root, "server")) {
        r.checked(server, "host", d.host, IsHost,
                  "should be a host name or an address, nothing more");
        // number() writes to a double, so the port takes a detour through one to keep a fraction
        // visible.
        double port = d.port;
        r.number(server, "port", 1, 65535, port);
        d.port = static_cast<int>(port);
        // 80.5 is within the range but becomes 80 in the cast; the two differ, so it is reported
        // and the port goes back to 8080.
        if (port != d.port) {
            r.complain("port", "should be a whole number");
            d.port = 8080;
        }
        r.checked(server, "path", d.path, IsPath, "should be a path such as \"/game\"");
    }
    r.checked(&root, "promoUrl", d.promoUrl, hw::UrlOpener::IsWebAddress,
              "should be an http or https address");
    // The JSON keys are the names in the AdIdentity tables, so a row added there is read here
    // without further change.
    if (const hw::Json* app = r.object(root, "app"))
        for (const AdIdentity::Text& t : AdIdentity::App())
            r.text(app, t.name, d.identity.*t.member);
    if (const hw::Json* ids = r.object(root, "adIds"))
        for (const AdIdentity::Text& t : AdIdentity::AdIds())
            r.text(ids, t.name, d.identity.*t.member);
    if (const hw::Json* ads = r.object(root, "adNetworks")) {
        r.flag(ads, "testMode", d.testMode);
        for (auto [key, fill] : {std::pair{"primaryFill", &d.adNetworks.primaryFill},
                                 {"fallbackFill", &d.adNetworks.fallbackFill}}) {
            // An absent key keeps its default without a log line; only a value that is present and
            // that FromJson turns down is reported.
            if (!ads->contains(key)) continue;
            if (auto f = hw::ads::AdFill::FromJson((*ads)[key]))
                *fill = *f;
            else
                r.complain(key, "should be \"always\", \"never\" or a number of seconds");
        }
        r.number(ads, "showSeconds", 0, 600, d.adNetworks.showSeconds);
        if (const hw::Json* reward = r.object(*ads, "reward")) {
            r.number(reward, "amount", 0, 1e9, d.adNetworks.reward.Amount);
            r.text(reward, "type", d.adNetworks.reward.Type);
        }
    }
    return d;
}

}  // namespace haulway
