#pragma once

#include <string>
#include <vector>

#include "engine/core/Exposure.h"
#include "engine/core/Template.h"
#include "game/save/BaseDataContainer.h"

namespace haulway {

// Fixed presentation content per truck, parallel to DataContainer::trucksData.
class ContentContainer : public BaseDataContainer {
  public:
    class TruckContent {
      public:
        std::string icon;     // the truck's picture in the garage
        hw::Template prefab;  // the truck model copied to make the player's truck
        std::string cabin;    // the cabin picture of the driving screen

        static const hw::ExposedType& Exposed();
    };

    ContentContainer() = default;
    explicit ContentContainer(hw::Engine* engine) : BaseDataContainer(engine) {}

    std::vector<TruckContent> trucksContent;
    // The world's cities in the order of the tiles master's pool, by how many mission
    // points each has: what a saved job's indices must name. Empty: no world is known.
    std::vector<int> missionPoints;

    // The registered content of `engine` (registered by a data master's creation step),
    // or null before the first data master.
    static ContentContainer* Of(const hw::Engine& engine);
    // `engine`'s container, filled from the content files at first use and kept for the
    // engine's life.
    static ContentContainer& Asset(hw::Engine& engine);
    // The trucks of trucks.json's content, read once and checked: one for each truck of
    // the built table.
    static const std::vector<TruckContent>& Built();
    static std::vector<TruckContent> Read(const hw::Json& json);
    static constexpr const char* FileName = "trucks.json";

    void initializeContainer() override;
    // The content is fixed: nothing to save, load, create or reset.
    void saveContainer() override {}
    void loadContainer() override {}
    void createContainerData() override {}
    void resetAllToInitialValues() {}

    static const hw::ExposedType& Exposed();
};

}  // namespace haulway
