// Fuzzes the reading of the deployment file: whatever its text, the settings come out
// whole, each value the file gives either taken within its rules or left at its
// default with a log line; the address of the server is built only from a host and a
// path that keep to their rules.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "game/ads/Deployment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    hw::LogCapture quiet;  // the lines it logs, kept from the terminal
    const haulway::Deployment d = haulway::Deployment::Parse(text, "deployment.json");
    if (!d.host.empty() && !haulway::Deployment::IsHost(d.host)) std::abort();
    if (!haulway::Deployment::IsPath(d.path)) std::abort();
    if (d.port < 1 || d.port > 65535) std::abort();
    const std::string url = d.endPointUrl();
    if (d.host.empty() != url.empty()) std::abort();
    if (!url.empty() && url.rfind("http://" + d.host + ":", 0) != 0) std::abort();
    if (!(d.adNetworks.showSeconds >= 0 && d.adNetworks.showSeconds <= 600)) std::abort();
    return 0;
}
