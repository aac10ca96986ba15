/*
 * Turns the truck list of trucks.json into presentation records and hands them to an engine. Read
 * converts and checks the JSON, Built keeps its result for the whole process, and Asset copies
 * that result into the container the engine holds. Of finds a container only once
 * initializeContainer has registered it.
 */
#include "game/save/ContentContainer.h"

#include "game/base/ContentFile.h"
#include "game/base/ContentReader.h"
#include "game/save/ContainerAsset.h"
#include "game/save/DataContainer.h"

namespace haulway {

const std::vector<ContentContainer::TruckContent>& ContentContainer::Built() {
    // A throwing initialiser is tried again at the next call.
    static const std::vector<TruckContent> built = Read(ContentFile::Load(FileName));
    return built;
}

ContentContainer* ContentContainer::Of(const hw::Engine& engine) {
    return engine.services().get<ContentContainer>();
}

ContentContainer& ContentContainer::Asset(hw::Engine& engine) {
    // The lambda runs only when the engine holds no container yet. It copies the shared table, so
    // a change to one engine's list leaves Built and other engines untouched; missionPoints stays
    // empty here.
    return ContainerAsset<ContentContainer>::Of(
        engine, [](ContentContainer& c) { c.trucksContent = Built(); });
}

std::vector<ContentContainer::TruckContent> ContentContainer::Read(const hw::Json& json) {
    const ContentReader r(FileName, json);
    const hw::Json& list = r.list(r.root(), "trucksContent", "", 1);
    // The built table belongs to no engine, so its rules look up no content and this call does not
    // re-enter Built while its static is still being initialised.
    const std::size_t trucks = DataContainer::Built().trucksData.size();
    // Trucks and content are paired by index: with 3 trucks in the table, a list of 2 or 4 fails
    // here.
    if (list.size() != trucks)
        r.fail("/trucksContent", "holds " + std::to_string(list.size()) +
                                     " trucks; gamedata.json's /trucksData holds " +
                                     std::to_string(trucks) + ", one for each");
    std::vector<TruckContent> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = ContentReader::Item("/trucksContent", i);
        TruckContent t;
        t.icon = r.text(list[i], "icon", path);
        t.cabin = r.text(list[i], "cabin", path);
        t.prefab.name = r.text(list[i], "model", path);
        out.push_back(std::move(t));
    }
    return out;
}

void ContentContainer::initializeContainer() {
    registerAs(*this);
}

const hw::ExposedType& ContentContainer::TruckContent::Exposed() {
    static const auto table =
        hw::Exposure<TruckContent>("ContentContainer+TruckContent")
            .field("icon", &TruckContent::icon)
            .property("prefab", [](const TruckContent& t) { return t.prefab.name; })
            .field("cabin", &TruckContent::cabin);
    return table;
}

const hw::ExposedType& ContentContainer::Exposed() {
    static const auto table = hw::Exposure<ContentContainer>("ContentContainer")
                                  .readOnly("trucksContent", &ContentContainer::trucksContent)
                                  .readOnly("missionPoints", &ContentContainer::missionPoints);
    return table;
}

}  // namespace haulway
