#pragma once

#include <vector>

#include "engine/scene/MeshData.h"

namespace hw {

// Builds the game's meshes from a few numbers, so the world needs no art files.
// Every mesh is in its object's local space: y up, z forward, metres.
class MeshFactory {
  public:
    // Centred on the origin; a surface other than Plain lies on every face in metres.
    static MeshData Box(const Vec3& size, const Vec3& colour = Vec3(1.f),
                        Surface surface = Surface::Plain);
    // A slab of ground centred on the origin with its top at y = 0: the top cut into a
    // grid of squares of `step` metres at the middle, each ring of them `growth` times the
    // width of the one inside it (1 for an even grid), so that what is worked out per
    // vertex (the fog) holds across it; sides `depth` deep, no bottom. `surface` lies on
    // the top in metres.
    static MeshData Ground(const Vec2& size, float depth, const Vec3& colour, Surface surface,
                           float step, float growth = 1.f);
    // Upright, centred on the origin, `segments` sides (at least 3).
    static MeshData Cylinder(float radius, float height, int segments = 16,
                             const Vec3& colour = Vec3(1.f));
    // Centred on the origin, `rings` bands from pole to pole.
    static MeshData Sphere(float radius, int rings = 10, const Vec3& colour = Vec3(1.f));
    // Upright cone standing on y = 0.
    static MeshData Cone(float radius, float height, int segments = 12,
                         const Vec3& colour = Vec3(1.f));

    struct RoadStyle {
        float width = 8.f;
        int lanes = 2;
        float shoulder = 1.5f;  // verge strip on each side
        // Grass beyond each verge, drawn a little below it so the two never fight
        // for the same pixels. Keep it narrower than the radius of the tightest bend.
        float field = 0.f;
        float markingWidth = 0.15f;
        float dashLength = 3.f;  // lane dashes and the gaps between them
        Vec3 asphalt{0.22f, 0.22f, 0.24f};
        Vec3 marking{0.92f, 0.92f, 0.88f};
        Vec3 verge{0.45f, 0.42f, 0.36f};
        Vec3 grass{0.36f, 0.42f, 0.3f};
        // The standard road (two lanes, the default width, lines and dashes) has its
        // paint in the road texture; any other has its lines as faces on plain asphalt.
        bool paintedByTexture() const;
    };
    // A road surface that follows the centre line `centre` (two points or more):
    // asphalt, solid edge lines, dashed lines between lanes, a verge on both sides
    // and, with a field width, grass beyond the verges.
    // Fewer than two distinct points give an empty mesh.
    static MeshData RoadRibbon(const std::vector<Vec3>& centre, const RoadStyle& style);
    static MeshData RoadRibbon(const std::vector<Vec3>& centre) {
        return RoadRibbon(centre, RoadStyle{});
    }

    // Points along a road piece starting at `start` heading `headingDegrees` about y
    // (0 = +z): `length` metres, turning by `turnDegrees` over the piece and climbing `rise`.
    static std::vector<Vec3> CurvePoints(const Vec3& start, float headingDegrees, float length,
                                         float turnDegrees, float rise, int steps);

    // A block with rows of windows (its walls' facade texture) and a flat roof, standing
    // on y = 0.
    static MeshData Building(const Vec3& size, const Vec3& wallColour, float floorHeight = 3.2f);
    // The facade texture is this many window cells square.
    static constexpr int FacadeCells = 8;
    // A trunk and a layered crown, standing on y = 0.
    static MeshData Tree(float height, const Vec3& crownColour = Vec3(0.2f, 0.5f, 0.2f));
    // The trunk of a Tree of `height`: its radius (x) and how high it stands (y).
    static Vec2 TreeTrunk(float height);
    // A pole with an arm and a lamp head over +z, standing on y = 0.
    static MeshData LampPost(float height = 7.f);
};

}  // namespace hw
