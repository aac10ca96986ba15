#pragma once

#include <cstddef>

namespace haulway {

// How much the game-data record may hold, so that every record the game accepts is one
// the save file can hold and the loader reads back: each text (a truck's name, a cargo
// type), each list, and the whole record once stored, well below the most the loader
// reads (DataSerializer::MaxFileSize).
struct RecordLimits {
    static constexpr std::size_t TextBytes = 256;
    static constexpr std::size_t Jobs = 64;
    static constexpr std::size_t CargoTypes = 64;
    static constexpr std::size_t StoredBytes = std::size_t{1} << 20;
};

}  // namespace haulway
