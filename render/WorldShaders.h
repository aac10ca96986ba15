#pragma once

#include <string>

namespace hw::render {

// The GLSL of the world's passes, written in the common subset of GLSL ES 3.00 and
// GLSL 3.30 (ShaderProgram puts the version line in front).
namespace WorldShaders {

// The lit world: every mesh instanced, its paint (on its surface's texture when
// `textured`), lit by the sun and the ambient per vertex and, with `lights`, by the point
// and spot lights of the light map per pixel; fogged per vertex towards the horizon.
std::string LitVertex(bool textured, bool lights);
std::string LitFragment(bool textured, bool lights);

// The sky dome: a gradient per vertex from the horizon to the zenith, with the sun's glow,
// and the sun's disc as a fan.
extern const char* const SkyVertex;
extern const char* const SkyFragment;

// The decals' program: a vehicle's soft shadow on the ground, or a lamp drawn into the
// light map (see BlobShadows, LightMap).
extern const char* const DecalVertex;
extern const char* const DecalFragment;

}  // namespace WorldShaders
}  // namespace hw::render
