// Writes the seed corpus of the save-reader fuzz target: saves of the shapes the game
// writes, into the folder given as the argument.
#include <cstdio>
#include <string>

#include "game/save/DataSerializer.h"
#include "game/save/GameDataObject.h"
#include "game/save/StoredRecords.h"
#include "tests/interop/KnownSave.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: SaveFuzzSeeds <folder>\n");
        return 2;
    }
    using haulway::DataSerializer;
    const std::string folder = argv[1];
    haulway::DataContainer::GameDataObject empty;
    empty.trucksData.resize(1);
    empty.missions.resize(3);
    DataSerializer::WriteToBinaryFile(folder + "/known.dat", haulway::testing::KnownSave());
    DataSerializer::WriteToBinaryFile(folder + "/fresh.dat", empty);
    DataSerializer::WriteToBinaryFile(folder + "/truck.dat", haulway::TruckData());
    DataSerializer::WriteToBinaryFile(folder + "/mission.dat", haulway::Mission());
    return 0;
}
