// Block capitals for signs in the world.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Lettering.h"

namespace {

using hw::Lettering;

// The lit cells of a text as seen from the front, rows top first, one string per
// row with '#' for a lit cell, read back from the mesh.
std::vector<std::string> Cells(const std::string& text) {
    const float height = 7.f;  // one metre per cell
    const auto mesh = Lettering::Build(text, height);
    const int columns = static_cast<int>(Lettering::Width(text, height) + 0.5f);
    std::vector<std::string> rows(7, std::string(static_cast<size_t>(columns), '.'));
    const float left = -0.5f * Lettering::Width(text, height);
    const auto& v = mesh.vertices();
    for (size_t q = 0; q + 3 < v.size(); q += 4) {
        hw::Vec3 lo = glm::min(glm::min(v[q].position, v[q + 1].position),
                               glm::min(v[q + 2].position, v[q + 3].position));
        hw::Vec3 hi = glm::max(glm::max(v[q].position, v[q + 1].position),
                               glm::max(v[q + 2].position, v[q + 3].position));
        for (int x = static_cast<int>(lo.x - left + 0.5f); x < static_cast<int>(hi.x - left + 0.5f);
             ++x)
            for (int y = static_cast<int>(3.5f - hi.y + 0.5f);
                 y < static_cast<int>(3.5f - lo.y + 0.5f); ++y)
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
    }
    return rows;
}

TEST(LetteringTest, GlyphsReadAsTheirLettersLeftToRight) {
    // An L, the blank column between glyphs, a 1.
    EXPECT_EQ(Cells("L1"),
              (std::vector<std::string>{"#.......#..", "#......##..", "#.......#..", "#.......#..",
                                        "#.......#..", "#.......#..", "#####..###."}));
}

TEST(LetteringTest, FacesTheViewerOnItsFrontAndIsCentred) {
    const auto mesh = Lettering::Build("FUEL $1500", 1.4f);
    ASSERT_FALSE(mesh.empty());
    for (const auto& v : mesh.vertices())
        EXPECT_EQ(v.normal, hw::Vec3(0.f, 0.f, -1.f));
    const float w = Lettering::Width("FUEL $1500", 1.4f);
    EXPECT_FLOAT_EQ(w, 0.2f * (6.f * 10.f - 1.f));
    EXPECT_NEAR(mesh.boundsMin().x, -0.5f * w, 1e-4f);
    EXPECT_NEAR(mesh.boundsMax().x, 0.5f * w, 1e-4f);
    EXPECT_NEAR(mesh.boundsMax().y, 0.7f, 1e-4f);
    EXPECT_NEAR(mesh.boundsMin().y, -0.7f, 1e-4f);
}

TEST(LetteringTest, LowerCaseIsCapitalsAndUnknownCharactersAreSpaces) {
    EXPECT_EQ(Lettering::Build("lyon", 1.f).triangleCount(),
              Lettering::Build("LYON", 1.f).triangleCount());
    EXPECT_EQ(Cells("A?A"), Cells("A A"));
    EXPECT_TRUE(Lettering::Build("", 1.f).empty());
    EXPECT_EQ(Lettering::Width("", 1.f), 0.f);
}

}  // namespace
