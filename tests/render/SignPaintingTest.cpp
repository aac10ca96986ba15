// A sign's face painted on the CPU: the words stand in ink where the board puts them, the
// rest is paint, rows run from the bottom as the renderer's textures do, and a board too
// large for its letters is held to the largest texture.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/SignPainting.h"

namespace {

using hw::SignText;
using hw::Vec2;
using hw::Vec3;
using hw::render::SignPainting;

// Share of texels in a band of rows (from the bottom) that carry the ink's red.
float Ink(const SignPainting& p, int row0, int row1, int col0 = 0, int col1 = -1) {
    if (col1 < 0) col1 = p.width;
    int inked = 0, all = 0;
    for (int y = row0; y < row1; ++y)
        for (int x = col0; x < col1; ++x) {
            const uint8_t* px = &p.pixels[static_cast<size_t>((y * p.width + x) * 4)];
            inked += px[0] > 64 ? 1 : 0;
            ++all;
        }
    return all ? static_cast<float>(inked) / static_cast<float>(all) : 0.f;
}

class SignPaintingTest : public ::testing::Test {
  protected:
    std::vector<unsigned char> font = SignPainting::ReadFont();
    // Red letters on a black board.
    SignText Sign(const std::string& text, Vec2 size, float letter = 0.5f) {
        return SignText(text, size, letter, Vec3(1.f, 0.f, 0.f), Vec3(0.f));
    }
};

TEST_F(SignPaintingTest, TheWordsStandInTheMiddleOfTheBoardInInk) {
    ASSERT_FALSE(font.empty());
    const SignPainting p = SignPainting::Of(Sign("GENEVA", {4.f, 1.f}), font);
    ASSERT_EQ(p.width, 4 * p.height);
    ASSERT_EQ(p.pixels.size(), static_cast<size_t>(p.width * p.height * 4));
    // Capitals half a metre high on a metre of board: ink across the middle band, none
    // along the edges or at the ends.
    EXPECT_GT(Ink(p, p.height * 3 / 10, p.height * 7 / 10, p.width / 5, p.width * 4 / 5), 0.2f);
    EXPECT_EQ(Ink(p, 0, p.height / 8), 0.f);
    EXPECT_EQ(Ink(p, p.height * 7 / 8, p.height), 0.f);
    EXPECT_EQ(Ink(p, 0, p.height, 0, p.width / 20), 0.f);
    // The paint, at half its value as the renderer's colours are kept.
    const uint8_t* corner = &p.pixels[0];
    EXPECT_EQ(corner[0], 0);
    const SignPainting grey =
        SignPainting::Of(SignText("", {1.f, 1.f}, 0.5f, Vec3(1.f), Vec3(0.8f)), font);
    EXPECT_NEAR(grey.pixels[0], 102, 1);
}

// The first line is the top one, which is the last rows of a texture read from the bottom.
TEST_F(SignPaintingTest, LinesRunDownTheBoardFromItsTop) {
    const SignPainting p = SignPainting::Of(Sign("FUEL\n ", {2.f, 2.f}), font);
    ASSERT_GT(p.height, 0);
    EXPECT_GT(Ink(p, p.height / 2, p.height), 0.05f);
    EXPECT_EQ(Ink(p, 0, p.height / 2), 0.f);
    const SignPainting both = SignPainting::Of(Sign("FUEL\n$1500", {2.f, 2.f}), font);
    EXPECT_GT(Ink(both, 0, both.height / 2), 0.05f);
}

TEST_F(SignPaintingTest, ABoardTooLargeForItsLettersIsHeldToTheLargestTexture) {
    const SignPainting p = SignPainting::Of(Sign("A", {40.f, 10.f}, 0.2f), font);
    EXPECT_EQ(p.width, SignPainting::Largest);
    EXPECT_EQ(p.height, SignPainting::Largest / 4);
}

TEST_F(SignPaintingTest, WithoutItsFontNothingIsPainted) {
    const SignPainting p = SignPainting::Of(Sign("GENEVA", {4.f, 1.f}), {});
    EXPECT_EQ(p.width, 0);
    EXPECT_TRUE(p.pixels.empty());
}

}  // namespace
