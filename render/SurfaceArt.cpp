#include "render/SurfaceArt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace hw::render {
namespace {

constexpr int N = SurfaceArt::Size;

// A repeatable hash of a lattice point and a seed, in [0, 1).
float Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Smooth value noise with `cells` lattice cells across the texture, wrapping at its edges.
float Noise(float u, float v, int cells, int seed) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    const float sx = fx * fx * (3.f - 2.f * fx), sy = fy * fy * (3.f - 2.f * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Octaves of noise, about 0.5 on average.
float Fractal(float u, float v, int cells, int octaves, int seed) {
    float sum = 0.f, weight = 0.5f, total = 0.f;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * Noise(u, v, cells << o, seed + o);
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

struct Canvas {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(static_cast<size_t>(N * N * 4), 0);
    // `colour` at its real value (stored at half), alpha as given.
    void set(int x, int y, const Vec3& colour, float alpha = 0.f) {
        uint8_t* p = &pixels[static_cast<size_t>((y * N + x) * 4)];
        p[0] = Byte(0.5f * colour.x);
        p[1] = Byte(0.5f * colour.y);
        p[2] = Byte(0.5f * colour.z);
        p[3] = Byte(alpha);
    }
    template <class F>
    void each(F f) {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x)
                f(x, y, (static_cast<float>(x) + 0.5f) / N, (static_cast<float>(y) + 0.5f) / N);
    }
};

// Distance (in texture units, across) from u to a line at `centre`, wrapping.
float Across(float u, float centre) {
    return std::abs(u - centre);
}

// Asphalt of the standard road: its grain, darker and smoother tyre tracks in each lane,
// a few patched cracks, and its white lines (a dash along the first half).
std::vector<uint8_t> Road() {
    Canvas c;
    const Vec3 asphalt(0.22f, 0.22f, 0.24f), paint(0.92f, 0.92f, 0.88f);
    const float half = 0.5f * SurfaceArt::LineWidth;
    c.each([&](int x, int y, float u, float v) {
        const float grain = Fractal(u, v, 16, 3, 11) - 0.5f;
        const float speck = Hash(x, y, 5) > 0.93f ? 0.06f : 0.f;
        float shade = 1.f + 0.35f * grain + speck;
        // The tracks of the wheels, 0.9 m either side of each lane's middle.
        for (float lane : {0.25f, 0.75f})
            for (float side : {-0.11f, 0.11f}) {
                const float d = Across(u, lane + side) / 0.04f;
                if (d < 1.f) shade *= 1.f - 0.12f * (1.f - d * d);
            }
        // Cracks: thin dark seams where a lower octave crosses a level.
        const float seam = std::abs(Fractal(u, v, 4, 2, 23) - 0.5f);
        if (seam < 0.006f) shade *= 0.82f;
        Vec3 colour = asphalt * shade;
        // The lines, worn a little.
        const bool edge =
            Across(u, SurfaceArt::EdgeLine) < half || Across(u, 1.f - SurfaceArt::EdgeLine) < half;
        const bool dash = Across(u, SurfaceArt::CentreLine) < half && v < 0.5f;
        if (edge || dash) colour = glm::mix(paint, colour, 0.25f * Fractal(u, v, 32, 1, 31));
        c.set(x, y, colour);
    });
    return std::move(c.pixels);
}

std::vector<uint8_t> Verge() {
    Canvas c;
    c.each([&](int x, int y, float u, float v) {
        const float stones = Fractal(u, v, 16, 2, 41);
        const float pebble = Hash(x, y, 43);
        float shade = 0.8f + 0.4f * stones + (pebble > 0.85f ? 0.25f : pebble < 0.1f ? -0.2f : 0.f);
        c.set(x, y, Vec3(shade));
    });
    return std::move(c.pixels);
}

// Grass: patches of lighter and darker ground, with a fine grain of blades.
std::vector<uint8_t> Grass() {
    Canvas c;
    c.each([&](int x, int y, float u, float v) {
        const float patches = Fractal(u, v, 4, 3, 51);
        const float blades = Hash(x, y, 53);
        const float shade = 0.85f + 0.3f * patches + 0.14f * (blades - 0.5f);
        // A few dry patches, a little towards yellow.
        const float dry = 0.4f * std::clamp((Fractal(u, v, 4, 2, 57) - 0.62f) * 4.f, 0.f, 1.f);
        c.set(x, y, glm::mix(Vec3(shade), Vec3(shade * 1.12f, shade * 1.05f, shade * 0.75f), dry));
    });
    return std::move(c.pixels);
}

// Window cells, Cells x Cells of them: the wall in the paint's colour with a little grain,
// each window dark glass in a frame, about a third of them lit at night.
std::vector<uint8_t> Facade() {
    Canvas c;
    constexpr int Cells = 8, Cell = N / Cells;
    const Vec3 glass(0.16f, 0.2f, 0.26f), frame(0.35f);
    c.each([&](int x, int y, float u, float v) {
        const int cx = x / Cell, cy = y / Cell;
        const float fx = static_cast<float>(x % Cell) / Cell,
                    fy = static_cast<float>(y % Cell) / Cell;
        const float grain = 1.f + 0.08f * (Fractal(u, v, 32, 2, 61) - 0.5f);
        const bool inWindow = fx >= 0.225f && fx < 0.775f && fy >= 0.375f && fy < 0.875f;
        const bool inFrame = fx >= 0.19f && fx < 0.81f && fy >= 0.34f && fy < 0.91f;
        if (!inFrame) {
            c.set(x, y, Vec3(grain));
            return;
        }
        if (!inWindow) {
            // The frame keeps its own colour: alpha says window, dark.
            c.set(x, y, frame, 0.5f);
            return;
        }
        const bool lit = Hash(cx, cy, 67) < 0.35f;
        // Glass a little lighter at its top, where it shows the sky.
        const Vec3 pane = glass * (0.9f + 0.3f * (fy - 0.375f) * 2.f);
        // By day a lit window is glass like the others; at night its alpha makes it glow.
        c.set(x, y, pane, lit ? 1.f : 0.5f);
    });
    return std::move(c.pixels);
}

}  // namespace

std::vector<uint8_t> SurfaceArt::Paint(Surface surface) {
    switch (surface) {
        case Surface::Road:
            return Road();
        case Surface::Verge:
            return Verge();
        case Surface::Grass:
            return Grass();
        case Surface::Facade:
            return Facade();
        default: {
            Canvas c;
            c.each([&](int x, int y, float, float) { c.set(x, y, Vec3(1.f)); });
            return std::move(c.pixels);
        }
    }
}

}  // namespace hw::render
