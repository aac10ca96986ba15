// The surfaces' textures painted at start: each tiles without a seam, the road's paint lies
// where the road's faces expect it, and a facade's windows are marked, some lit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "render/SurfaceArt.h"

namespace {

using hw::Surface;
using hw::render::SurfaceArt;
constexpr int N = SurfaceArt::Size;

struct Texture {
    std::vector<uint8_t> p;
    const uint8_t* at(int x, int y) const { return &p[static_cast<size_t>((y * N + x) * 4)]; }
    float brightness(int x, int y) const { return (at(x, y)[0] + at(x, y)[1] + at(x, y)[2]) / 3.f; }
    // Mean difference of brightness between two columns.
    float columns(int a, int b) const {
        float sum = 0.f;
        for (int y = 0; y < N; ++y)
            sum += std::abs(brightness(a, y) - brightness(b, y));
        return sum / N;
    }
    float rows(int a, int b) const {
        float sum = 0.f;
        for (int x = 0; x < N; ++x)
            sum += std::abs(brightness(x, a) - brightness(x, b));
        return sum / N;
    }
};

TEST(SurfaceArt, EveryTextureTilesWithoutASeam) {
    for (Surface s : {Surface::Verge, Surface::Grass, Surface::Facade}) {
        const Texture t{SurfaceArt::Paint(s)};
        ASSERT_EQ(t.p.size(), static_cast<size_t>(N * N * 4));
        // Across the wrap the texture changes no more than between any two neighbours.
        float neighbours = 0.f;
        for (int x = 0; x + 1 < N; ++x)
            neighbours = std::max(neighbours, t.columns(x, x + 1));
        EXPECT_LE(t.columns(N - 1, 0), neighbours + 1e-3f) << static_cast<int>(s);
        float rowNeighbours = 0.f;
        for (int y = 0; y + 1 < N; ++y)
            rowNeighbours = std::max(rowNeighbours, t.rows(y, y + 1));
        EXPECT_LE(t.rows(N - 1, 0), rowNeighbours + 1e-3f) << static_cast<int>(s);
    }
}

// Across the asphalt (u) the two edge lines and the dashed centre line; along it (v) the
// dash fills the first half of a repeat.
TEST(SurfaceArt, TheRoadsPaintLiesWhereItsFacesPutIt) {
    const Texture t{SurfaceArt::Paint(Surface::Road)};
    auto column = [](float u) { return static_cast<int>(u * N); };
    const int edge = column(SurfaceArt::EdgeLine), centre = column(SurfaceArt::CentreLine);
    const int lane = column(0.3f);
    const int dash = N / 4, gap = 3 * N / 4;
    EXPECT_GT(t.brightness(edge, gap), 3.f * t.brightness(lane, gap));
    EXPECT_GT(t.brightness(column(1.f - SurfaceArt::EdgeLine), dash),
              3.f * t.brightness(lane, dash));
    EXPECT_GT(t.brightness(centre, dash), 3.f * t.brightness(lane, dash));
    EXPECT_LT(t.brightness(centre, gap), 1.5f * t.brightness(lane, gap));
    for (int y = 0; y < N; y += 7)
        EXPECT_EQ(t.at(lane, y)[3], 0) << "no windows on a road";
}

TEST(SurfaceArt, AFacadesWindowsAreMarkedAndSomeLightAtNight) {
    const Texture t{SurfaceArt::Paint(Surface::Facade)};
    int wall = 0, dark = 0, lit = 0;
    for (size_t i = 3; i < t.p.size(); i += 4) {
        wall += t.p[i] == 0;
        dark += t.p[i] == 128;
        lit += t.p[i] == 255;
    }
    EXPECT_GT(wall, N * N / 3);
    EXPECT_GT(dark, 0);
    EXPECT_GT(lit, 0);
    EXPECT_GT(dark, lit);  // most windows dark
}

}  // namespace
