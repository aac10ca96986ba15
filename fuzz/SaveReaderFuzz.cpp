// Fuzzes the save-file reader: the MS-NRBF reader, the record binding on top, and
// the writer on whatever graph the reader accepts. Only SerializationError and
// NrbfError may come out; a graph that was read must write, read back, and write
// again to the same bytes, and a record that was read must write bytes that read
// back to a record writing the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/serialization/NrbfError.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "game/save/DataSerializer.h"
#include "game/save/GameDataObject.h"
#include "game/save/StoredRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    try {
        using GameData = haulway::DataContainer::GameDataObject;
        const auto record = haulway::DataSerializer::FromBytes<GameData>(bytes);
        const std::vector<std::uint8_t> written = haulway::DataSerializer::ToBytes(record);
        if (haulway::DataSerializer::ToBytes(
                haulway::DataSerializer::FromBytes<GameData>(written)) != written)
            std::abort();
    } catch (const haulway::SerializationError&) {
    }
    hw::nrbf::Graph graph;
    try {
        graph = hw::nrbf::NrbfReader().read(bytes);
    } catch (const hw::nrbf::NrbfError&) {
        return 0;
    }
    std::vector<std::uint8_t> once = hw::nrbf::NrbfWriter().write(graph);
    std::vector<std::uint8_t> twice =
        hw::nrbf::NrbfWriter().write(hw::nrbf::NrbfReader().read(once));
    if (once != twice) std::abort();
    return 0;
}
