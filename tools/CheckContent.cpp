// Checks the game's content files the way the game reads them at start, and
// prints what they hold. Usage: check_content [ASSETS_FOLDER]
// Exit 0 when every file is sound, 1 with one message naming the file and the
// JSON path of the first problem otherwise.

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "game/SceneCatalog.h"
#include "game/base/ContentFile.h"
#include "game/content/WorldContent.h"
#include "game/save/DataContainer.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: check_content [ASSETS_FOLDER]\n";
        return 2;
    }
    if (argc == 2) ::setenv("HAULWAY_ASSETS", argv[1], 1);
    try {
        // A throwaway data folder: the check must not touch a player's save.
        auto data = std::filesystem::temp_directory_path() / "haulway-content-check";
        hw::Engine engine;
        engine.addSystem(std::make_unique<hw::Platform>(data));
        haulway::RegisterGame(engine);
        auto world = haulway::WorldContent::Load(haulway::ContentFile::Folder() / "world");
        size_t tiles = 0;
        for (const auto& road : world.roads)
            tiles += road.tiles.size();
        std::cout << "content in " << haulway::ContentFile::Folder().string() << ": "
                  << haulway::DataContainer::Asset(engine).trucksData.size() << " trucks, "
                  << world.cities.size() << " cities, " << world.kinds.size() << " tile kinds, "
                  << world.roads.size() << " roads of " << tiles << " tiles\n";
        std::filesystem::remove_all(data);
    } catch (const haulway::ContentError& e) {
        std::cerr << "content error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
