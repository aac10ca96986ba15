// The compiled shaders kept between runs: read back as written, and a file of another
// driver's, a damaged one or one past the limits gives nothing rather than bad binaries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "render/ProgramCache.h"
#include "tests/support/TempFolder.h"

namespace {

using hw::render::ProgramCache;

std::map<uint64_t, ProgramCache::Binary> Entries() {
    std::map<uint64_t, ProgramCache::Binary> e;
    e[ProgramCache::Key("lit", false, "vs", "fs")] = {7, {'a', 'b', 'c'}};
    e[ProgramCache::Key("sky", false, "vs2", "fs2")] = {7, std::vector<char>(1000, 'x')};
    return e;
}

TEST(ProgramCache, EntriesReadBackAsWritten) {
    const auto written = Entries();
    const std::string bytes = ProgramCache::Serialize("llvmpipe; 4.5", written);
    const auto read = ProgramCache::Parse(bytes, "llvmpipe; 4.5");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), written.size());
    for (const auto& [key, b] : written) {
        ASSERT_TRUE(read->count(key));
        EXPECT_EQ(read->at(key).format, b.format);
        EXPECT_EQ(read->at(key).bytes, b.bytes);
    }
    // The key tells programs apart by every part.
    EXPECT_NE(ProgramCache::Key("lit", false, "vs", "fs"),
              ProgramCache::Key("lit", true, "vs", "fs"));
    EXPECT_NE(ProgramCache::Key("lit", false, "vs", "fs"),
              ProgramCache::Key("lit", false, "vsfs", ""));
}

TEST(ProgramCache, AnotherDriversOrADamagedFileGivesNothing) {
    const std::string bytes = ProgramCache::Serialize("llvmpipe; 4.5", Entries());
    EXPECT_FALSE(ProgramCache::Parse(bytes, "another GPU; 3.2"));
    for (size_t cut : {size_t{0}, size_t{3}, size_t{10}, bytes.size() - 1})
        EXPECT_FALSE(ProgramCache::Parse(bytes.substr(0, cut), "llvmpipe; 4.5")) << cut;
    EXPECT_FALSE(ProgramCache::Parse(bytes + "x", "llvmpipe; 4.5"));
    std::string wrongMagic = bytes;
    wrongMagic[0] = 'X';
    EXPECT_FALSE(ProgramCache::Parse(wrongMagic, "llvmpipe; 4.5"));
    // An entry claiming more bytes than the limit is refused, not allocated.
    std::string huge = ProgramCache::Serialize("d", {{1, {7, {'a'}}}});
    const uint32_t size = 0xFFFFFFF0u;
    huge.replace(huge.size() - 5, 4, reinterpret_cast<const char*>(&size), 4);
    EXPECT_FALSE(ProgramCache::Parse(huge, "d"));
}

// A cache with a file keeps what it is given for the next run; a damaged file is read as
// empty and written anew.
TEST(ProgramCache, AFileKeepsTheBinariesForTheNextRun) {
    haulway::testing::TempFolder folder;
    const auto file = folder.path() / "ShaderCache.bin";
    std::ofstream(file) << "not a cache";
    {
        ProgramCache cache(file, "llvmpipe; 4.5");
        EXPECT_EQ(cache.find(42), nullptr);
        cache.store(42, {9, {'z', 'y'}});
        cache.save();
    }
    ProgramCache again(file, "llvmpipe; 4.5");
    ASSERT_NE(again.find(42), nullptr);
    EXPECT_EQ(again.find(42)->format, 9u);
    EXPECT_EQ(again.find(42)->bytes, (std::vector<char>{'z', 'y'}));
    ProgramCache other(file, "another GPU");
    EXPECT_EQ(other.find(42), nullptr);
}

}  // namespace
