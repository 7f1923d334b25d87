#include "platform/render/screen_target.h"

#include <epoxy/gl.h>

namespace bl {

ScreenTarget::~ScreenTarget() { release(); }

void ScreenTarget::release() {
  const GLuint fbos[2] = {msaaFbo_, resolvedFbo_};
  const GLuint rbs[4] = {msaaColor_, msaaDepth_, resolvedColor_, resolvedDepth_};
  for (GLuint f : fbos) {
    if (f) glDeleteFramebuffers(1, &f);
  }
  for (GLuint r : rbs) {
    if (r) glDeleteRenderbuffers(1, &r);
  }
  msaaFbo_ = msaaColor_ = msaaDepth_ = resolvedFbo_ = resolvedColor_ = resolvedDepth_ = 0;
}

bool ScreenTarget::ensure(PixelSize size, int samples) {
  if (size == size_ && samples == samples_ && resolvedFbo_) return true;
  release();
  size_ = size;
  samples_ = samples;
  auto makeBuffer = [&](GLuint& rb, GLenum format, int s) {
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (s > 0) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, size.width, size.height);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, format, size.width, size.height);
    }
  };
  auto makeFramebuffer = [&](GLuint& fbo, GLuint& color, GLuint& depth, int s) {
    makeBuffer(color, GL_RGBA8, s);
    makeBuffer(depth, GL_DEPTH_COMPONENT24, s);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  };
  bool ok = makeFramebuffer(resolvedFbo_, resolvedColor_, resolvedDepth_, 0);
  if (ok && samples > 0) ok = makeFramebuffer(msaaFbo_, msaaColor_, msaaDepth_, samples);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    release();
    samples_ = -1;
  }
  return ok;
}

void ScreenTarget::resolve() {
  if (samples_ <= 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFbo_);
  glBlitFramebuffer(0, 0, size_.width, size_.height, 0, 0, size_.width, size_.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
}

void ScreenTarget::copyTo(unsigned framebuffer) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glBlitFramebuffer(0, 0, size_.width, size_.height, 0, 0, size_.width, size_.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace bl
