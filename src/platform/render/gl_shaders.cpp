/*
 * GLSL bodies for lit surfaces, depth-only drawing, the sky and plain coloured, textured geometry.
 * They have no version line, so they have to go through a program builder that puts one in front.
 * The surface pair changes with the defines SHADOWS, SMOOTH_SHADOWS and TEXTURED, and both of its
 * stages must get the same SHADOWS setting, because vShadowCoord passes between them. Attribute
 * locations agree across the vertex shaders: 0 position, 1 normal, 2 colour, 3 texture
 * coordinates.
 */
#include "platform/render/gl_shaders.h"

namespace bl::shaders {

// Light is worked out for both sides here, and the fragment shader picks one by the facing. With
// light going straight down (0,-1,0) and a normal straight up, vLight is (1, 0). The shadow lookup
// uses no division by w, so uShadowMatrix has to be affine and give coordinates from 0 to 1 inside
// the map.
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec4 uUvTransform;  // xy scale, zw offset
uniform vec3 uLightDir;      // the way the light travels
// Sunlight on the front and on the back face, worked out per vertex: faces are flat.
out vec2 vLight;
out vec4 vColor;
out vec2 vUv;
out float vDistance;
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;  // m: looked up this far off the surface, so it does not shadow itself
out vec3 vShadowCoord;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(uNormalMatrix) * aNormal);
  vLight = vec2(max(dot(n, -uLightDir), 0.0), max(dot(n, uLightDir), 0.0));
  vColor = aColor;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vDistance = distance(world.xyz, uCameraPos);
#ifdef SHADOWS
  vShadowCoord = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
#endif
  gl_Position = uViewProj * world;
}
)";

// Shadows dim the direct light only, never the ambient part, and points outside the map count as
// lit: strength 0.6 with half the samples lit leaves 1 - 0.6 * 0.5 = 0.7 of it. Emission is added
// after lighting, so it shows in the dark, and fog covers it too. Fog from 100 to 300 is passed as
// (100, 0.005), which at distance 200 gives 0.5.
const char* const kSurfaceFragment = R"(
in vec2 vLight;
in vec4 vColor;
in vec2 vUv;
in float vDistance;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform float uVertexColor;  // 0 or 1
uniform float uLit;          // 0 or 1
uniform vec3 uEmission;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uFogColor;      // alpha 0 switches fog off
uniform vec2 uFogRange;      // start, 1 / (end - start)
#ifdef SHADOWS
in vec3 vShadowCoord;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;  // 1 / shadow map size
// Each lookup blends four texels; four lookups on a rotated grid about a
// texel round the centre cover some four by four texels without lining up
// with the map's rows, which rounds off the steps of its edges.
float shadowLit(vec3 coord) {
#ifdef SMOOTH_SHADOWS
  float a = 0.5 * uShadowTexel, b = 1.0 * uShadowTexel;
  return 0.25 * (textureLod(uShadowMap, coord + vec3(-a, -b, 0.0), 0.0) +
                 textureLod(uShadowMap, coord + vec3(b, -a, 0.0), 0.0) +
                 textureLod(uShadowMap, coord + vec3(a, b, 0.0), 0.0) +
                 textureLod(uShadowMap, coord + vec3(-b, a, 0.0), 0.0));
#else
  return textureLod(uShadowMap, coord, 0.0);
#endif
}
#endif
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 albedo = uColor * mix(vec4(1.0), vColor, uVertexColor);
#ifdef TEXTURED
  albedo *= texture(uMainTex, vUv);
#endif
  float direct = gl_FrontFacing ? vLight.x : vLight.y;
#ifdef SHADOWS
  if (uShadowStrength > 0.0 && direct > 0.0) {
    bool inside = all(greaterThanEqual(vShadowCoord, vec3(0.0))) && all(lessThanEqual(vShadowCoord, vec3(1.0)));
    float lit = inside ? shadowLit(vShadowCoord) : 1.0;
    direct *= 1.0 - uShadowStrength * (1.0 - lit);
  }
#endif
  vec3 shaded = albedo.rgb * (uAmbient + uLightColor * direct);
  vec3 rgb = mix(albedo.rgb, shaded, uLit) + uEmission;
  float fog = clamp((vDistance - uFogRange.x) * uFogRange.y, 0.0, 1.0) * uFogColor.a;
  fragColor = vec4(mix(rgb, uFogColor.rgb, fog), albedo.a);
}
)";

// Multiplies in the same order as the surface shader, model first and then view-projection, with
// no other attribute than the position.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// Writes no colour; the depth comes from the rasteriser.
const char* const kDepthFragment = R"(
void main() {}
)";

// One triangle over the whole screen. With z equal to w it lies on the far plane, so a
// less-or-equal depth test lets it show only where nothing nearer was drawn.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns each pixel into a view direction and colours it by height. The square root makes the
// zenith colour come in quickly above the horizon (height 0.25 is already half way), and the
// ground colour is full from a height of -1/6 down. Adding 0.12 keeps the cloud plane finite at
// the horizon, where clouds also fade out. The sun uses the unrotated direction, so uRotation
// turns the clouds but not the sun. For uSunSize 0.01 its rim blends between cosines 0.99 and
// 0.996.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProj;  // of the camera's rotation only
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;    // towards the sun
uniform vec3 uSunColor;
uniform float uSunSize;  // 1 - cosine of the sun's radius
uniform float uRotation; // radians about the vertical
uniform float uCloudiness;
uniform float uExposure;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 p = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(p.xyz / p.w);
  float c = cos(uRotation), s = sin(uRotation);
  vec3 r = vec3(c * d.x - s * d.z, d.y, s * d.x + c * d.z);
  float h = r.y;
  vec3 col = h >= 0.0 ? mix(uHorizon, uZenith, sqrt(h)) : mix(uHorizon, uGround, min(1.0, -h * 6.0));
  if (h > 0.0 && uCloudiness > 0.0) {
    vec2 q = r.xz / (h + 0.12) * 0.9;
    float n = sin(q.x * 1.7 + sin(q.y * 0.9)) * sin(q.y * 1.3 + sin(q.x * 0.7 + 1.3));
    float cloud = smoothstep(0.3, 0.85, n) * smoothstep(0.0, 0.25, h) * uCloudiness;
    col = mix(col, vec3(1.0), cloud);
  }
  float sun = dot(d, uSunDir);
  col += uSunColor * smoothstep(1.0 - uSunSize, 1.0 - uSunSize * 0.4, sun);
  fragColor = vec4(col * uExposure, 1.0);
}
)";

// There is no model matrix: positions must already be in the space uViewProj starts from, be it
// world units or viewport pixels. Location 1 stays unused.
const char* const kBasicVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The three factors multiply, alpha included, so a white texture or a white uColor leaves the
// others unchanged.
const char* const kBasicFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uMainTex, vUv) * vColor * uColor; }
)";

}  // namespace bl::shaders
