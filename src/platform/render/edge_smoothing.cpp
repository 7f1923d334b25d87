/*
 * Runs one full-screen pass that reads the scene texture and writes it, with its edges blended,
 * into the framebuffer that is bound at the time. init() must have succeeded before draw(), as it
 * builds the program, looks up the uniforms and makes the vertex array. draw() sets the GL state
 * it depends on itself and leaves most of it that way.
 */
#include "platform/render/edge_smoothing.h"

#include <epoxy/gl.h>

namespace bl {

namespace {

// A single triangle made from the vertex number alone, with no buffer: (-1,-1), (3,-1) and (-1,3)
// cover the whole clip square, and what sticks out is clipped. vUv runs from 0 to 1 over the
// visible part.
const char* const kVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The four diagonal neighbours give the edge's direction; two and then four
// taps along it give the blend, the four-tap one kept unless it overshoots
// the neighbourhood (a corner, where the two-tap one is safer).
const char* const kFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;  // 1 / size
layout(location = 0) out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// The neighbourhood is read texel by texel, clamped at the borders as the filtered reads
// were: unfiltered reads cost a software renderer far less.
vec3 near(ivec2 at, ivec2 offset, ivec2 last) { return texelFetch(uScene, clamp(at + offset, ivec2(0), last), 0).rgb; }
void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uScene, 0) - 1;
  vec3 rgbM = texelFetch(uScene, at, 0).rgb;
  float lNW = luma(near(at, ivec2(-1, -1), last));
  float lNE = luma(near(at, ivec2(1, -1), last));
  float lSW = luma(near(at, ivec2(-1, 1), last));
  float lSE = luma(near(at, ivec2(1, 1), last));
  float lM = luma(rgbM);
  float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
  float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
  if (lMax - lMin < max(0.05, lMax * 0.125)) {
    fragColor = vec4(rgbM, 1.0);
    return;
  }
  vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 rgbA = 0.5 * (textureLod(uScene, vUv + dir * (1.0 / 3.0 - 0.5), 0.0).rgb +
                     textureLod(uScene, vUv + dir * (2.0 / 3.0 - 0.5), 0.0).rgb);
  vec3 rgbB = rgbA * 0.5 + 0.25 * (textureLod(uScene, vUv - dir * 0.5, 0.0).rgb +
                                   textureLod(uScene, vUv + dir * 0.5, 0.0).rgb);
  float lB = luma(rgbB);
  fragColor = vec4((lB < lMin || lB > lMax) ? rgbA : rgbB, 1.0);
}
)";

}  // namespace

// The context that made the vertex array must be current here. Without a successful init() the
// name is still 0 and nothing is deleted.
EdgeSmoothing::~EdgeSmoothing() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool EdgeSmoothing::init(bool es, std::string& error) {
  if (!program_.build("edge smoothing", kVertex, kFragment, es, "", error)) return false;
  scene_ = program_.uniform("uScene");
  texel_ = program_.uniform("uTexel");
  // A core profile draws nothing without a bound vertex array, even when the shader reads no
  // attributes.
  glGenVertexArrays(1, &vao_);
  return true;
}

void EdgeSmoothing::draw(unsigned sceneTexture, PixelSize size) {
  // Also keeps the texel size below from dividing by zero.
  if (size.empty()) return;
  program_.use();
  glUniform1i(scene_, 0);
  glUniform2f(texel_, 1.0f / static_cast<float>(size.width), 1.0f / static_cast<float>(size.height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneTexture);
  glViewport(0, 0, size.width, size.height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // The triangle has no depth worth keeping. Writing is switched on again after the draw because
  // the mask also governs depth clears, which would otherwise do nothing.
  glDepthMask(GL_FALSE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace bl
