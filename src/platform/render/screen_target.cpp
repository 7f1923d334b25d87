/*
 * Owns the OpenGL buffers a scene is drawn into and moves the picture between them. Each frame
 * needs ensure() to succeed first, then drawing into drawFramebuffer(), then resolve(), and only
 * then copyTo() or use of the resolved texture. The sample count decides which buffers exist:
 * above zero, a multisampled colour and depth pair is added and the plain framebuffer has no
 * depth. A current GL context is needed throughout, including on destruction while buffers are
 * held.
 */
#include "platform/render/screen_target.h"

#include <epoxy/gl.h>

#include <initializer_list>

namespace bl {

namespace {

void makeRenderbuffer(GLuint& rb, GLenum format, PixelSize size, int samples) {
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  if (samples > 0) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.width, size.height);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, format, size.width, size.height);
  }
}

// A framebuffer with `color` (a renderbuffer, or a texture when colorIsTexture) and an optional depth renderbuffer.
bool makeFramebuffer(GLuint& fbo, GLuint color, bool colorIsTexture, GLuint depth) {
  // The new framebuffer stays bound, and its name is stored even when the check fails, so the
  // caller must release it.
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  if (colorIsTexture) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  } else {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  }
  if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

ScreenTarget::~ScreenTarget() { release(); }

void ScreenTarget::release() {
  for (GLuint f : {msaaFbo_, resolvedFbo_}) {
    if (f) glDeleteFramebuffers(1, &f);
  }
  for (GLuint r : {msaaColor_, msaaDepth_, resolvedDepth_}) {
    if (r) glDeleteRenderbuffers(1, &r);
  }
  if (resolvedColor_) glDeleteTextures(1, &resolvedColor_);
  // Zeroed names keep a second release() from deleting them again and make the next ensure() build
  // anew.
  msaaFbo_ = msaaColor_ = msaaDepth_ = resolvedFbo_ = resolvedColor_ = resolvedDepth_ = 0;
}

bool ScreenTarget::ensure(PixelSize size, int samples) {
  // Checking resolvedFbo_ as well makes a call after a failure try again, even with the same size
  // and samples.
  if (size == size_ && samples == samples_ && resolvedFbo_) return true;
  release();
  size_ = size;
  samples_ = samples;

  glGenTextures(1, &resolvedColor_);
  glBindTexture(GL_TEXTURE_2D, resolvedColor_);
  // The null pointer reserves storage without filling it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps; with only level 0 present, the texture would be
  // incomplete when sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The plain framebuffer needs no depth when MSAA draws the scene and only resolves into it.
  if (samples <= 0) makeRenderbuffer(resolvedDepth_, GL_DEPTH_COMPONENT24, size, 0);
  bool ok = makeFramebuffer(resolvedFbo_, resolvedColor_, true, resolvedDepth_);
  if (ok && samples > 0) {
    makeRenderbuffer(msaaColor_, GL_RGBA8, size, samples);
    makeRenderbuffer(msaaDepth_, GL_DEPTH_COMPONENT24, size, samples);
    ok = makeFramebuffer(msaaFbo_, msaaColor_, false, msaaDepth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    release();
    // With -1 here, drawFramebuffer() returns resolvedFbo_, which release() has set to 0.
    samples_ = -1;
  }
  return ok;
}

void ScreenTarget::resolve() {
  // Without multisampling the scene was drawn straight into the plain framebuffer, so nothing
  // needs copying.
  if (samples_ <= 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFbo_);
  // A multisampled source needs source and destination rectangles of equal size, which is why both
  // framebuffers are made from size_.
  glBlitFramebuffer(0, 0, size_.width, size_.height, 0, 0, size_.width, size_.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
}

void ScreenTarget::copyTo(unsigned framebuffer) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glBlitFramebuffer(0, 0, size_.width, size_.height, 0, 0, size_.width, size_.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  // Leaves framebuffer 0 bound for reading and drawing, even when the copy went to another one.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace bl
