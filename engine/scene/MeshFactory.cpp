#include "engine/scene/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace hw {
namespace {

constexpr float Pi = 3.14159265358979f;

// Horizontal direction to the right of a heading, y up, left-handed.
Vec3 rightOf(const Vec3& dir) {
    // Heading (0,0,1) gives (1,0,0). Slope is ignored, so strips stay level from side to side; a
    // vertical direction has no sideways and falls back to a fixed one.
    Vec3 r(dir.z, 0.f, -dir.x);
    float len = glm::length(r);
    return len > 0.f ? r / len : math::Right;
}

// A strip between two offset lines of the centre line, lifted by `lift`.
// `keep(distance)` decides per segment whether it is drawn (dashes).
template <class Keep>
void addStrip(MeshData& mesh, const std::vector<Vec3>& centre, const std::vector<Vec3>& rights,
              const std::vector<float>& distances, float from, float to, float lift,
              const Vec3& colour, Keep keep) {
    // `from` must be less than `to`, both measured to the right of the centre line, or the quads
    // face down. Neighbouring segments compute the same edge points, so the strip has no gaps.
    for (size_t i = 0; i + 1 < centre.size(); ++i) {
        // The segment's midpoint decides for the whole segment, so a dash can only begin or end at
        // a centre line point.
        if (!keep(0.5f * (distances[i] + distances[i + 1]))) continue;
        const Vec3 up(0.f, lift, 0.f);
        Vec3 a = centre[i] + rights[i] * from + up;
        Vec3 b = centre[i + 1] + rights[i + 1] * from + up;
        Vec3 c = centre[i + 1] + rights[i + 1] * to + up;
        Vec3 d = centre[i] + rights[i] * to + up;
        mesh.addQuad(a, b, c, d, colour);
    }
}

// Splits a centre line so that dashes can start and stop within a segment.
std::vector<Vec3> subdivide(const std::vector<Vec3>& pts, float maxStep) {
    std::vector<Vec3> out;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        float len = glm::length(pts[i + 1] - pts[i]);
        // A 10 m segment with a step of 3 m becomes 4 pieces of 2.5 m. The minimum of 1 keeps the
        // start point of a very short segment.
        int n = std::max(1, static_cast<int>(std::ceil(len / maxStep)));
        for (int k = 0; k < n; ++k)
            out.push_back(glm::mix(pts[i], pts[i + 1], static_cast<float>(k) / n));
    }
    // The loop writes the start of each segment and leaves out its end, so the last point is added
    // here. `pts` must not be empty.
    out.push_back(pts.back());
    return out;
}

}  // namespace

MeshData MeshFactory::Box(const Vec3& size, const Vec3& colour, Surface surface) {
    MeshData m;
    const Vec3 h = size * 0.5f;
    auto p = [&](float x, float y, float z) { return Vec3(x * h.x, y * h.y, z * h.z); };
    m.addQuad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), colour);  // back (-z)
    m.addQuad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), colour);      // front (+z)
    m.addQuad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), colour);  // left
    m.addQuad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), colour);      // right
    m.addQuad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), colour);      // top
    m.addQuad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), colour);  // bottom
    if (surface != Surface::Plain) {
        // Each face's texture lies flat on it, in metres over the surface's repeat.
        const float repeat =
            surface == Surface::Verge ? SurfaceRepeat::Verge : SurfaceRepeat::Grass;
        m.paint(surface, [repeat](const Vec3& at, const Vec3& n) {
            const Vec3 a = glm::abs(n);
            const Vec2 flat = a.y >= a.x && a.y >= a.z ? Vec2(at.x, at.z)
                              : a.x >= a.z             ? Vec2(at.z, at.y)
                                                       : Vec2(at.x, at.y);
            return flat / repeat;
        });
    }
    return m;
}

namespace {

// Cuts from -half to half: at the middle `step` apart, each one further out `growth`
// times the last.
std::vector<float> GridLines(float half, float step, float growth) {
    std::vector<float> out{0.f};
    float at = 0.f, width = std::max(step, 0.01f);
    while (at + 1e-3f < half) {
        at = std::min(half, at + width);
        out.push_back(at);
        width *= std::max(growth, 1.f);
    }
    std::vector<float> lines;
    for (auto it = out.rbegin(); it != out.rend(); ++it)
        lines.push_back(-*it);
    lines.insert(lines.end(), out.begin() + 1, out.end());
    return lines;
}

}  // namespace

MeshData MeshFactory::Ground(const Vec2& size, float depth, const Vec3& colour, Surface surface,
                             float step, float growth) {
    MeshData m;
    const std::vector<float> xs = GridLines(0.5f * size.x, step, growth);
    const std::vector<float> zs = GridLines(0.5f * size.y, step, growth);
    const float repeat = surface == Surface::Verge ? SurfaceRepeat::Verge : SurfaceRepeat::Grass;
    auto uv = [repeat](float a, float b) { return Vec2(a, b) / repeat; };
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < zs.size(); ++j) {
            const float x0 = xs[i], x1 = xs[i + 1], z0 = zs[j], z1 = zs[j + 1];
            m.addQuad({x0, 0.f, z0}, {x0, 0.f, z1}, {x1, 0.f, z1}, {x1, 0.f, z0}, colour, surface,
                      uv(x0, z0), uv(x0, z1), uv(x1, z1), uv(x1, z0));
        }
    if (depth > 0.f) {
        const float hx = 0.5f * size.x, hz = 0.5f * size.y, y = -depth;
        m.addQuad({-hx, y, -hz}, {-hx, 0.f, -hz}, {hx, 0.f, -hz}, {hx, y, -hz}, colour);  // -z
        m.addQuad({hx, y, hz}, {hx, 0.f, hz}, {-hx, 0.f, hz}, {-hx, y, hz}, colour);      // +z
        m.addQuad({-hx, y, hz}, {-hx, 0.f, hz}, {-hx, 0.f, -hz}, {-hx, y, -hz}, colour);  // -x
        m.addQuad({hx, y, -hz}, {hx, 0.f, -hz}, {hx, 0.f, hz}, {hx, y, hz}, colour);      // +x
    }
    return m;
}

MeshData MeshFactory::Cylinder(float radius, float height, int segments, const Vec3& colour) {
    MeshData m;
    // Fewer than three sides would enclose no volume.
    segments = std::max(3, segments);
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    // Angle 0 points along +z and grows towards +x. The height is centred on the origin, so
    // callers raise the shape by half its height to stand it on the ground.
    auto rim = [&](int i, float y) {
        float a = 2.f * Pi * static_cast<float>(i) / segments;
        return Vec3(radius * std::sin(a), y, radius * std::cos(a));
    };
    const uint32_t topCentre = m.addVertex({Vec3(0, y1, 0), math::Up, colour});
    const uint32_t bottomCentre = m.addVertex({Vec3(0, y0, 0), -math::Up, colour});
    for (int i = 0; i < segments; ++i) {
        Vec3 a0 = rim(i, y0), a1 = rim(i, y1), b0 = rim(i + 1, y0), b1 = rim(i + 1, y1);
        // Side normals point straight out from the axis and agree where segments meet, which
        // shades the wall as round.
        Vec3 na = glm::normalize(Vec3(a0.x, 0, a0.z)), nb = glm::normalize(Vec3(b0.x, 0, b0.z));
        uint32_t i0 = m.addVertex({a0, na, colour}), i1 = m.addVertex({a1, na, colour});
        uint32_t i2 = m.addVertex({b1, nb, colour}), i3 = m.addVertex({b0, nb, colour});
        m.addTriangle(i0, i2, i1);
        m.addTriangle(i0, i3, i2);
        // The caps repeat the rim positions with vertical normals; sharing the side vertices would
        // smear the shading over the rim.
        uint32_t t0 = m.addVertex({a1, math::Up, colour}), t1 = m.addVertex({b1, math::Up, colour});
        m.addTriangle(topCentre, t0, t1);
        uint32_t u0 = m.addVertex({a0, -math::Up, colour});
        uint32_t u1 = m.addVertex({b0, -math::Up, colour});
        m.addTriangle(bottomCentre, u1, u0);
    }
    return m;
}

MeshData MeshFactory::Cone(float radius, float height, int segments, const Vec3& colour) {
    MeshData m;
    segments = std::max(3, segments);
    // A side's normal rises by radius / height for each unit outwards: radius 1 and height 2 give
    // 0.5. The floor on the height prevents a division by zero.
    const float slope = radius / std::max(height, 1e-4f);
    for (int i = 0; i < segments; ++i) {
        float a = 2.f * Pi * static_cast<float>(i) / segments;
        float b = 2.f * Pi * static_cast<float>(i + 1) / segments;
        float mid = 0.5f * (a + b);
        Vec3 pa(radius * std::sin(a), 0, radius * std::cos(a));
        Vec3 pb(radius * std::sin(b), 0, radius * std::cos(b));
        // The tip has no single normal, so each segment gets its own tip vertex facing along the
        // segment's middle.
        Vec3 n = glm::normalize(Vec3(std::sin(mid), slope, std::cos(mid)));
        uint32_t top = m.addVertex({Vec3(0, height, 0), n, colour});
        uint32_t ia = m.addVertex({pa, glm::normalize(Vec3(pa.x, slope * radius, pa.z)), colour});
        uint32_t ib = m.addVertex({pb, glm::normalize(Vec3(pb.x, slope * radius, pb.z)), colour});
        m.addTriangle(ia, ib, top);
        // The base disc lies at y = 0, not at half height as in Cylinder, so a cone is placed by
        // its foot.
        uint32_t c = m.addVertex({Vec3(0), -math::Up, colour});
        uint32_t da = m.addVertex({pa, -math::Up, colour}),
                 db = m.addVertex({pb, -math::Up, colour});
        m.addTriangle(c, db, da);
    }
    return m;
}

MeshData MeshFactory::Sphere(float radius, int rings, const Vec3& colour) {
    MeshData m;
    rings = std::max(3, rings);
    const int sectors = rings * 2;
    for (int r = 0; r <= rings; ++r) {
        float polar = Pi * static_cast<float>(r) / rings;
        // The first column is repeated at a full turn, so a row holds sectors + 1 vertices. 3
        // rings give 6 sectors, 4 rows of 7 and 28 vertices.
        for (int s = 0; s <= sectors; ++s) {
            float az = 2.f * Pi * static_cast<float>(s) / sectors;
            Vec3 n(std::sin(polar) * std::sin(az), std::cos(polar), std::sin(polar) * std::cos(az));
            m.addVertex({n * radius, n, colour});
        }
    }
    const int row = sectors + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sectors; ++s) {
            // a and b lie on the upper row, c and d directly below them. At the poles one triangle
            // of each pair shrinks to nothing, which draws no pixels.
            uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            m.addTriangle(a, d, b);
            m.addTriangle(a, c, d);
        }
    return m;
}

std::vector<Vec3> MeshFactory::CurvePoints(const Vec3& start, float headingDegrees, float length,
                                           float turnDegrees, float rise, int steps) {
    steps = std::max(1, steps);
    std::vector<Vec3> pts{start};
    Vec3 p = start;
    // `length` is measured on the ground and `rise` is added on top, so a sloping curve is
    // slightly longer in space. The result holds steps + 1 points, the start included.
    const float ds = length / steps;
    for (int i = 0; i < steps; ++i) {
        // Heading at the middle of the step keeps arcs round with few steps.
        float h = glm::radians(headingDegrees + turnDegrees * (i + 0.5f) / steps);
        // Heading 0 runs along +z and 90 along +x. A 90 degree turn from 0 in 2 steps uses 22.5
        // and 67.5 degrees, so the end lies at 45 degrees from the start, as on a true arc.
        p += Vec3(std::sin(h) * ds, rise / steps, std::cos(h) * ds);
        pts.push_back(p);
    }
    return pts;
}

bool MeshFactory::RoadStyle::paintedByTexture() const {
    const RoadStyle standard;
    return lanes == 2 && width == standard.width && markingWidth == standard.markingWidth &&
           dashLength == standard.dashLength && asphalt == standard.asphalt &&
           marking == standard.marking;
}

MeshData MeshFactory::RoadRibbon(const std::vector<Vec3>& rawCentre, const RoadStyle& style) {
    MeshData m;
    std::vector<Vec3> pts;
    for (const Vec3& p : rawCentre)
        if (pts.empty() || glm::length(p - pts.back()) > 1e-4f) pts.push_back(p);
    if (pts.size() < 2) return m;
    // The paint of the standard road is in its texture; other roads have their lines
    // and dashes as faces, which start and stop within a segment.
    const bool textured = style.paintedByTexture();
    const float step = textured ? 10.f : std::max(0.25f, style.dashLength * 0.5f);
    const std::vector<Vec3> centre = subdivide(pts, step);

    std::vector<Vec3> rights(centre.size());
    std::vector<float> dist(centre.size(), 0.f);
    for (size_t i = 0; i < centre.size(); ++i) {
        Vec3 prev = centre[i > 0 ? i - 1 : i], next = centre[i + 1 < centre.size() ? i + 1 : i];
        rights[i] = rightOf(next - prev);
        if (i > 0) dist[i] = dist[i - 1] + glm::length(centre[i] - centre[i - 1]);
    }
    // A turning line's ends face half a step further round than their last chords, so
    // that the edges of two pieces meeting at a joint line up instead of opening a crack.
    if (pts.size() >= 3) {
        auto along = [&](size_t i) { return glm::normalize(pts[i + 1] - pts[i]); };
        const size_t n = pts.size();
        rights.front() = rightOf(1.5f * along(0) - 0.5f * along(1));
        rights.back() = rightOf(1.5f * along(n - 2) - 0.5f * along(n - 3));
    }
    const float half = style.width * 0.5f;
    // A strip between two offsets across, on `surface` with its texture laid across
    // from `u0` to `u1` and along at `perMetre` repeats a metre.
    auto strip = [&](float from, float to, float lift, const Vec3& colour, Surface surface,
                     float u0, float u1, float perMetre) {
        for (size_t i = 0; i + 1 < centre.size(); ++i) {
            const Vec3 up(0.f, lift, 0.f);
            const float v0 = dist[i] * perMetre, v1 = dist[i + 1] * perMetre;
            m.addQuad(centre[i] + rights[i] * from + up, centre[i + 1] + rights[i + 1] * from + up,
                      centre[i + 1] + rights[i + 1] * to + up, centre[i] + rights[i] * to + up,
                      colour, surface, {u0, v0}, {u0, v1}, {u1, v1}, {u1, v0});
        }
    };
    const float verge = 1.f / SurfaceRepeat::Verge, grass = 1.f / SurfaceRepeat::Grass;
    // The asphalt first: a renderer drawing the ribbon in order covers what lies under it
    // (the verges' and the fields' hidden edges) before it reaches them.
    // The road texture holds the standard asphalt's and paint's own colours.
    strip(-half, half, 0.f, textured ? Vec3(1.f) : style.asphalt,
          textured ? Surface::Road : Surface::Plain, 0.f, 1.f,
          textured ? 0.5f / style.dashLength : 0.f);
    strip(-half - style.shoulder, -half, -0.02f, style.verge, Surface::Verge, 0.f,
          style.shoulder * verge, verge);
    strip(half, half + style.shoulder, -0.02f, style.verge, Surface::Verge, 0.f,
          style.shoulder * verge, verge);
    if (style.field > 0.f) {
        // Starts under the verge, so no sliver of sky shows through the step between them.
        const float inner = half + 0.5f * style.shoulder;
        const float edge = half + style.shoulder + style.field;
        strip(-edge, -inner, -0.04f, style.grass, Surface::Grass, 0.f, (edge - inner) * grass,
              grass);
        strip(inner, edge, -0.04f, style.grass, Surface::Grass, 0.f, (edge - inner) * grass, grass);
    }
    if (textured) return m;

    const float lift = 0.02f, mw = style.markingWidth * 0.5f;
    const float edge = half - 2.f * style.markingWidth;
    const auto always = [](float) { return true; };
    addStrip(m, centre, rights, dist, -edge - mw, -edge + mw, lift, style.marking, always);
    addStrip(m, centre, rights, dist, edge - mw, edge + mw, lift, style.marking, always);
    const int lanes = std::max(1, style.lanes);
    const float dash = std::max(0.1f, style.dashLength);
    const auto dashed = [dash](float d) { return std::fmod(d, 2.f * dash) < dash; };
    for (int lane = 1; lane < lanes; ++lane) {
        float off = -half + style.width * static_cast<float>(lane) / lanes;
        addStrip(m, centre, rights, dist, off - mw, off + mw, lift, style.marking, dashed);
    }
    return m;
}

MeshData MeshFactory::Building(const Vec3& size, const Vec3& wallColour, float floorHeight) {
    MeshData m;
    // The walls, their windows in the facade texture: each wall is a whole number of
    // window cells wide and a floor per cell high, the ground floor's sills at 1.2 m.
    const Vec3 h = size * 0.5f;
    const float floor = std::max(floorHeight, 1.f);
    const Vec3 corners[4] = {
        {-h.x, 0.f, -h.z}, {h.x, 0.f, -h.z}, {h.x, 0.f, h.z}, {-h.x, 0.f, h.z}};
    // Each building shows another part of the texture, so that not all light the same windows.
    const float shift = std::fmod(std::floor(size.x * 3.f + size.y * 5.f + size.z * 7.f),
                                  static_cast<float>(FacadeCells));
    for (int w = 0; w < 4; ++w) {
        const Vec3 a = corners[w], b = corners[(w + 1) % 4];
        const float width = glm::length(b - a);
        const float cells = std::max(1.f, std::floor(width / 3.f));
        const float u0 = shift + static_cast<float>(3 * w), u1 = u0 + cells;
        const float v1 = size.y / floor;
        const float n = static_cast<float>(FacadeCells);
        // Seen from outside, a wall runs from its left corner (a) to its right one (b).
        m.addQuad(a, a + Vec3(0.f, size.y, 0.f), b + Vec3(0.f, size.y, 0.f), b, wallColour,
                  Surface::Facade, {u0 / n, 0.f}, {u0 / n, v1 / n}, {u1 / n, v1 / n},
                  {u1 / n, 0.f});
    }
    // Roof rim and a rooftop box break the silhouette.
    const Vec3 roof = wallColour * 0.6f;
    m.append(Box(Vec3(size.x + 0.3f, 0.4f, size.z + 0.3f), roof),
             glm::translate(Mat4(1.f), Vec3(0, size.y + 0.2f, 0)));
    m.append(Box(Vec3(size.x * 0.3f, 1.5f, size.z * 0.3f), roof * 0.9f),
             glm::translate(Mat4(1.f), Vec3(size.x * 0.15f, size.y + 1.1f, -size.z * 0.1f)));
    return m;
}

// Returns the radius in x and the height in y: a tree of 10 has a trunk of radius 0.48 and height
// 3.5. Tree builds its trunk from this, so the two agree.
Vec2 MeshFactory::TreeTrunk(float height) {
    return {height * 0.04f + 0.08f, height * 0.35f};
}

MeshData MeshFactory::Tree(float height, const Vec3& crownColour) {
    MeshData m;
    const Vec2 trunk = TreeTrunk(height);
    const float trunkH = trunk.y;
    m.append(Cylinder(trunk.x, trunkH, 6, Vec3(0.36f, 0.25f, 0.16f)),
             glm::translate(Mat4(1.f), Vec3(0, trunkH * 0.5f, 0)));
    const float crownR = height * 0.28f + 0.4f;
    for (int layer = 0; layer < 3; ++layer) {
        // For a height of 10 the cones start at 2.8, 4.6 and 6.4 with radii 3.2, 2.4 and 1.6, and
        // all end at 10. The lowest starts below the trunk's top at 3.5, which hides the joint.
        float base = trunkH * 0.8f + layer * height * 0.18f;
        float r = crownR * (1.f - 0.25f * layer);
        m.append(Cone(r, height - base, 8, crownColour * (1.f + 0.08f * layer)),
                 glm::translate(Mat4(1.f), Vec3(0, base, 0)));
    }
    return m;
}

MeshData MeshFactory::LampPost(float height) {
    MeshData m;
    const Vec3 metal(0.3f, 0.3f, 0.32f);
    m.append(Cylinder(0.09f, height, 8, metal),
             glm::translate(Mat4(1.f), Vec3(0, height * 0.5f, 0)));
    // The arm reaches along +z from just behind the pole to 1.35, so the placement must turn +z
    // towards the spot to be lit.
    m.append(Box(Vec3(0.1f, 0.1f, 1.4f), metal),
             glm::translate(Mat4(1.f), Vec3(0, height - 0.05f, 0.65f)));
    // The lamp's top is at height - 0.1, exactly the arm's underside, so it hangs without a gap.
    m.append(Box(Vec3(0.35f, 0.12f, 0.6f), Vec3(1.f, 0.95f, 0.75f)),
             glm::translate(Mat4(1.f), Vec3(0, height - 0.16f, 1.25f)));
    return m;
}

}  // namespace hw
