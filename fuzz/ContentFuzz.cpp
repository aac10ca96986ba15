// Fuzzes the reading of one content file, named by HAULWAY_CONTENT_FILE (below the
// assets folder): the text is parsed and checked as the start reads it, the other
// content files being the real ones. Only ContentError may come out, and built
// values that pass must keep every rule of their record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/base/ContentFile.h"
#include "game/base/ContentReader.h"
#include "game/content/WorldContent.h"
#include "game/save/ContentContainer.h"
#include "game/save/DataContainer.h"
#include "game/save/UpgradePrices.h"
#include "game/traffic/TrafficCars.h"
#include "game/truck/TruckModels.h"

namespace {

using haulway::ContentFile;

const std::string File = HAULWAY_CONTENT_FILE;

void ReadWorld(const hw::Json& json) {
    using haulway::WorldContent;
    static const WorldContent::Files real = [] {
        WorldContent::Files files;
        for (size_t i = 0; i < WorldContent::FileNames.size(); ++i)
            files[i] =
                ContentFile::LoadFrom(ContentFile::Folder() / "world", WorldContent::FileNames[i]);
        return files;
    }();
    WorldContent::Files files = real;
    bool known = false;
    for (size_t i = 0; i < files.size(); ++i)
        if (File == std::string("world/") + WorldContent::FileNames[i]) {
            files[i] = json;
            known = true;
        }
    if (!known) std::abort();
    WorldContent::Read(files);
}

void Read(const hw::Json& json) {
    if (File == "gamedata.json") {
        haulway::DataContainer built;
        ContentFile::Fill(haulway::DataContainer::Exposed(), &built, json, File);
        if (haulway::DataContainer::Exposed().check(&built)) std::abort();
    } else if (File == haulway::ContentContainer::FileName) {
        haulway::ContentContainer::Read(json);
    } else if (File == "truckmodels.json") {
        haulway::TruckModels::Read(haulway::ContentReader(File, json));
    } else if (File == haulway::UpgradePrices::FileName) {
        haulway::UpgradePrices::Read(json, File);
    } else if (File == "traffic.json") {
        haulway::TrafficCars::Read(json, File);
    } else {
        ReadWorld(json);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        Read(ContentFile::Parse(text, File));
    } catch (const haulway::ContentError&) {
    }
    return 0;
}
