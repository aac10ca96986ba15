#include "render/WorldShaders.h"

#include "render/LightMap.h"

namespace hw::render::WorldShaders {
namespace {

std::string Defines(bool textured, bool lights) {
    return "#define TEXTURED " + std::to_string(textured ? 1 : 0) + "\n#define LIGHTS " +
           std::to_string(lights ? 1 : 0) + "\n#define LIT_HEIGHT " +
           std::to_string(LightMap::LitHeight) + "\n#define MAP_SCALE " +
           std::to_string(LightMap::Scale) + "\n";
}

// The sun and the hemisphere ambient are lit per vertex: most meshes are flat faced,
// where that is exact, and a software rasterizer pays for every instruction per pixel.
constexpr const char* LitVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aNormal;       // xyz: normal
layout(location = 2) in vec4 aColour;       // rgb: paint, a: glow
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aRow0;         // the instance's model matrix, by rows
layout(location = 5) in vec4 aRow1;
layout(location = 6) in vec4 aRow2;
layout(location = 7) in vec4 aTint;         // rgb: tint, a: glow
layout(location = 8) in vec4 aNormalScale;  // 1 / scale squared per axis
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uSunDirection;  // where sunlight travels
uniform vec3 uSunColour;     // colour times intensity
uniform vec3 uAmbient;
uniform float uFogDensity;  // squared, times log2(e)
#if LIGHTS
uniform vec3 uMapOrigin;  // the light map's corner, relative to the eye
uniform vec3 uMapU;       // its axes over its extent
uniform vec3 uMapV;
out vec2 vMap;
out float vUp;
#endif
out vec3 vBase;   // paint times tint
out vec3 vLight;  // sun, ambient and glow
#if TEXTURED
out vec2 vUv;
#endif
out float vFog;
#if LIGHTS
out vec3 vFromEye;
#endif
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
    vec3 ln = aNormal.xyz * aNormalScale.xyz;
    vec3 n = normalize(vec3(dot(aRow0.xyz, ln), dot(aRow1.xyz, ln), dot(aRow2.xyz, ln)));
    vBase = aColour.rgb * aTint.rgb;
    // Hemisphere ambient: faces turned to the sky get more of it.
    vLight = uAmbient * (0.65 + 0.35 * n.y) + uSunColour * max(dot(n, -uSunDirection), 0.0) +
             (aColour.a + aTint.a);
#if TEXTURED
    vUv = aUv;
#endif
    vec3 fromEye = world - uEye;
    // Fog per vertex: the ground is cut into pieces small enough for it.
    vFog = 1.0 - exp2(-dot(fromEye, fromEye) * uFogDensity);
#if LIGHTS
    vFromEye = fromEye;
    vec3 onMap = fromEye - uMapOrigin;
    vMap = vec2(dot(onMap, uMapU), dot(onMap, uMapV));
    vUp = n.y;
#endif
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A surface texture's alpha tells windows: 0 wall, a half a dark window, 1 a lit one. A
// window keeps its own colour, whatever the wall's paint; lit ones glow at night.
// Plain surfaces take no texture at all: a software rasterizer pays for every sample.
//
// The point and spot lights come from the light map (see LightMap), one fetch a pixel
// however many there are.
constexpr const char* LitFragmentBody = R"(
in vec3 vBase;
in vec3 vLight;
#if TEXTURED
in vec2 vUv;
uniform mediump sampler2D uSurface;
uniform vec3 uWindowGlow;
#endif
in float vFog;
#if LIGHTS
in vec3 vFromEye;
in vec2 vMap;
in float vUp;
uniform mediump sampler2D uLightMap;
uniform float uStanding;  // 1 for what stands on the ground, 0 for the ground
uniform float uMapGround; // the map's ground height, relative to the eye
#endif
uniform vec3 uFogColour;
out vec4 fragColour;
void main() {
#if TEXTURED
    // Colours are stored at half; alpha tells windows (see SurfaceArt).
    vec4 t = texture(uSurface, vUv);
    float window = min(t.a * 2.0, 1.0);
    vec3 albedo = mix(vBase, vec3(1.0), window) * (t.rgb * 2.0);
#else
    vec3 albedo = vBase;
#endif
    vec3 light = vLight;
#if LIGHTS
    // The lamps' light on the ground here; what stands takes the ground's light below it,
    // more on faces turned sideways (towards a beam), none above the lit height.
    vec3 lamps = texture(uLightMap, vMap).rgb * MAP_SCALE;
    float standing = mix(1.0, 1.8, 1.0 - abs(vUp)) *
                     clamp((uMapGround + LIT_HEIGHT - vFromEye.y) * 0.5, 0.0, 1.0);
    light += lamps * mix(1.0, standing, uStanding);
#endif
    vec3 colour = albedo * light;
#if TEXTURED
    colour += max(t.a * 2.0 - 1.0, 0.0) * uWindowGlow;
#endif
    fragColour = vec4(mix(colour, uFogColour, vFog), 1.0);
}
)";

}  // namespace

std::string LitVertex(bool textured, bool lights) {
    return Defines(textured, lights) + LitVertexBody;
}

std::string LitFragment(bool textured, bool lights) {
    return Defines(textured, lights) + LitFragmentBody;
}

// The dome's vertices are directions; it is drawn at the far plane around the eye. The
// sun's disc is a fan drawn by the same shader: its vertices are offsets across the
// sun's direction with the disc's brightness at each.
const char* const SkyVertex = R"(
layout(location = 0) in vec3 aDirection;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform float uDistance;
uniform float uDisc;    // 1 while the sun's disc is drawn
uniform vec3 uDiscRight;
uniform vec3 uDiscUp;
out vec3 vColour;
void main() {
    vec3 d = normalize(mix(aDirection,
                           -uSunDirection + uDiscRight * aDirection.x + uDiscUp * aDirection.y,
                           uDisc));
    float up = max(d.y, 0.0);
    vec3 colour = mix(uHorizon, uZenith, sqrt(up));
    float sun = max(dot(d, -uSunDirection), 0.0);
    colour += uSunColour * (pow(sun, 12.0) * 0.25 + uDisc * aDirection.z * 1.5);
    vColour = colour;
    vec4 clip = uViewProjection * vec4(uEye + d * uDistance, 1.0);
    gl_Position = clip.xyww;
}
)";

const char* const SkyFragment = R"(
in vec3 vColour;
out vec4 fragColour;
void main() {
    fragColour = vec4(vColour, 1.0);
}
)";

// The decals: a vehicle's shadow, an instanced quad on the ground multiplied into the
// frame, darker in its middle; and a lamp's light on the ground drawn into the light map,
// a quad over the map. One program for both, `uMap` telling which: the two are small
// passes, and a software rasterizer holds every program's compiled state.
const char* const DecalVertex = R"(
layout(location = 0) in vec3 aPosition;  // a shadow's unit quad in x-z, or the map's corner in x-y
layout(location = 4) in vec4 aRow0;
layout(location = 5) in vec4 aRow1;
layout(location = 6) in vec4 aRow2;
layout(location = 7) in vec4 aShade;     // x: darkness, y and z: where it starts to fade
uniform mat4 uViewProjection;
uniform float uMap;  // 1 while lamps are drawn into the light map
out vec2 vAt;
out vec3 vShade;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
    vAt = mix(aPosition.xz, aPosition.xy, uMap);
    vShade = aShade.xyz;
    gl_Position = mix(uViewProjection * vec4(world, 1.0),
                      vec4(aPosition.xy * 2.0 - 1.0, 0.0, 1.0), uMap);
}
)";

const char* const DecalFragment = R"(
in vec2 vAt;
in vec3 vShade;
uniform float uMap;
uniform vec3 uOrigin;     // the map's corner, world space
uniform vec3 uAxisX;      // the map's sides, world space, whole extent
uniform vec3 uAxisZ;
uniform vec4 uPosition;   // xyz: the lamp, w: 1 / range squared
uniform vec4 uDirection;  // xyz: its axis, w: cosine of the cone's edge
uniform vec4 uColour;     // rgb: colour times intensity over the map's scale, a: 1 / cone fade
out vec4 fragColour;
void main() {
    // A shadow: a rounded rectangle, darkest inside, soft at its edge.
    vec2 outside = max(abs(vAt) - vShade.yz, 0.0) / max(1.0 - vShade.yz, 0.01);
    float edge = clamp(dot(outside, outside), 0.0, 1.0);
    float shade = 1.0 - vShade.x * (1.0 - edge) * (1.0 - edge);
    // A lamp on the ground at the map's texel: the lit shader's light on a face turned up;
    // light that grazes the ground still lights some of it, as a beam does the road ahead.
    vec3 ground = uOrigin + uAxisX * vAt.x + uAxisZ * vAt.y;
    vec3 toLight = uPosition.xyz - ground;
    float d2 = max(dot(toLight, toLight), 1e-6);
    vec3 l = toLight * inversesqrt(d2);
    float reach = clamp(1.0 - d2 * uPosition.w, 0.0, 1.0);
    float cone = clamp((dot(-l, uDirection.xyz) - uDirection.w) * uColour.a, 0.0, 1.0);
    float facing = clamp(l.y * 2.0 + 0.35, 0.0, 1.0);
    vec3 lamp = uColour.rgb * (reach * reach * cone * cone * facing);
    fragColour = mix(vec4(vec3(shade), 1.0), vec4(lamp, 0.0), uMap);
}
)";

}  // namespace hw::render::WorldShaders
