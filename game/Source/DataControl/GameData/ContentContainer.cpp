/*
 * Builds the process-wide truck catalogue from a JSON file when Asset() is first called, and hands
 * out the same object afterwards. Each list entry is checked and copied through the exposure table
 * of TruckContent, then gets its model name separately. initializeContainer() publishes the
 * container it is called on through the instance pointer, which is null until then.
 */
#include "game/Source/DataControl/GameData/ContentContainer.h"

#include "game/Source/Utilities/ContentFile.h"

namespace haulway {

ContentContainer* ContentContainer::instance = nullptr;

namespace {
constexpr const char* ContentFileName = "trucks.json";
}

ContentContainer& ContentContainer::Asset() {
    static ContentContainer asset;
    static const bool filled = [] {
        ContentContainer& c = asset;
        hw::Json json = ContentFile::Load(ContentFileName);
        if (!json.contains("trucksContent") || !json["trucksContent"].is_array())
            throw ContentError(std::string(ContentFileName) + ": /trucksContent should be a list");
        auto& list = json["trucksContent"];
        for (size_t i = 0; i < list.size(); ++i) {
            TruckContent t;
            // The index goes into the path, so a fault in the third entry is reported under
            // /trucksContent/2.
            ContentFile::Fill(TruckContent::Exposed(), &t, list[i], ContentFileName,
                              "/trucksContent/" + std::to_string(i));
            // prefab is exposed through a getter alone, so Fill cannot write it; without a "model"
            // key the icon name is used.
            t.prefab.name = list[i].value("model", t.icon);
            c.trucksContent.push_back(std::move(t));
        }
        return true;
    }();
    (void)filled;
    return asset;
}

void ContentContainer::initializeContainer() {
    instance = this;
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
                                  .readOnly("trucksContent", &ContentContainer::trucksContent);
    return table;
}

}  // namespace haulway
