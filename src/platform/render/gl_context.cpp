/*
 * Makes an OpenGL context either with an SDL window or offscreen through EGL, and hides the
 * difference behind one class. Both ways try desktop GL 3.3 core first and GLES 3.0 next, then
 * read the version and renderer texts while the new context is current. Impl owns all handles, so
 * a factory that fails halfway just returns and its destructor frees what exists. Later calls tell
 * the two kinds apart by the window pointer or the offscreen flag. Sizes are cached and renewed on
 * window events, fullscreen changes and resize().
 */
#include "platform/render/gl_context.h"

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdio>

namespace bl {

namespace {

// eglGetError() also resets the stored error, so this has to be called once, straight after the
// call that failed.
std::string eglErrorText() {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string("EGL error ") + code;
}

// glGetString() gives null when it fails, for example with no current context, and a std::string
// must not be built from that.
std::string glText(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return std::string(s ? s : "?");
}

std::string glDescription() { return "OpenGL " + glText(GL_VERSION) + ", " + glText(GL_RENDERER); }

// Asks the context itself instead of relying on what was requested. rfind() from position 0
// matches at the start of the text only.
bool versionIsEs() {
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return v && std::string(v).rfind("OpenGL ES", 0) == 0;
}

}  // namespace

// Holds the handles of both kinds of context; the ones that do not apply keep their null values,
// and the destructor goes by these.
struct GlContext::Impl {
  bool offscreen = false;
  bool es = false;
  std::string description;
  std::string renderer;

  SDL_Window* window = nullptr;
  SDL_GLContext sdlContext = nullptr;
  bool videoStarted = false;
  PixelSize windowSize, drawableSize;

  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext eglContext = EGL_NO_CONTEXT;
  GLuint fbo = 0, color = 0;

  ~Impl() {
    if (eglContext != EGL_NO_CONTEXT) {
      // GL objects can only be deleted with their context current. It is then released before
      // being destroyed, because EGL puts off destroying a context that is still current.
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext);
      releaseFramebuffer();
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display, eglContext);
      // The display stays initialised: every context of the process shares it.
      eglReleaseThread();
    }
    // In reverse order of creation: the context belongs to the window, and the window to the video
    // subsystem.
    if (sdlContext) SDL_GL_DeleteContext(sdlContext);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Needs a window. The two sizes differ on high-DPI screens: at a scale of 2, a window of
  // 1280x720 points has 2560x1440 pixels to draw.
  void refreshWindowSizes() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    windowSize = {w, h};
    SDL_GL_GetDrawableSize(window, &w, &h);
    drawableSize = {w, h};
  }

  void releaseFramebuffer() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteRenderbuffers(1, &color);
    fbo = color = 0;
  }

  // Needs the context to be current and leaves the new framebuffer bound. The old one goes first,
  // and the cached sizes change only on success.
  bool makeFramebuffer(PixelSize size, std::string& error) {
    releaseFramebuffer();
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
    // Colour only, like the window's framebuffer: the scene is drawn with depth into the
    // renderer's own target, and what lands here (the finished picture, the overlays) needs none.
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    // Storage of an unsupported size shows up here as an incomplete framebuffer.
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) {
      error = "offscreen framebuffer of " + std::to_string(size.width) + "x" + std::to_string(size.height) +
              " is not supported";
      releaseFramebuffer();
      return false;
    }
    drawableSize = windowSize = size;
    return true;
  }

  bool createEglContext(std::string& error) {
    // With this extension a context needs no config. EGL_NO_CONFIG_KHR is itself a null value,
    // which is why the callers below test `noConfig || config` and not the config alone.
    const bool noConfig = epoxy_has_egl_extension(display, "EGL_KHR_no_config_context");
    auto pickConfig = [&](EGLint renderable) -> EGLConfig {
      if (noConfig) return EGL_NO_CONFIG_KHR;
      const EGLint attributes[] = {EGL_RENDERABLE_TYPE, renderable, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
      EGLConfig config = nullptr;
      EGLint count = 0;
      // Finding no match still counts as success for eglChooseConfig(), so the count has to be
      // checked too.
      if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) return nullptr;
      return config;
    };
    // eglCreateContext() makes a context for the API bound last, so each attempt binds its own
    // first.
    if (eglBindAPI(EGL_OPENGL_API)) {
      const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
      EGLConfig config = pickConfig(EGL_OPENGL_BIT);
      if (noConfig || config) eglContext = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
    }
    // Reached when desktop GL cannot be bound, has no config or refuses the context.
    if (eglContext == EGL_NO_CONTEXT && eglBindAPI(EGL_OPENGL_ES_API)) {
      const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
      EGLConfig config = pickConfig(EGL_OPENGL_ES3_BIT);
      if (noConfig || config) eglContext = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
    }
    if (eglContext == EGL_NO_CONTEXT) {
      error = "no OpenGL 3.3 core or OpenGL ES 3.0 context through EGL (" + eglErrorText() + ")";
      return false;
    }
    // No surface is attached, so there is no default framebuffer to draw to; makeFramebuffer()
    // supplies the target.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext)) {
      error = "the EGL context cannot be made current without a surface (" + eglErrorText() + ")";
      return false;
    }
    return true;
  }
};

GlContext::GlContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because the unique_ptr needs the complete Impl to delete it.
GlContext::~GlContext() = default;

std::unique_ptr<GlContext> GlContext::createWindow(const WindowSettings& settings, std::string& error) {
  auto impl = std::make_unique<Impl>();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no video: ") + SDL_GetError();
    return nullptr;
  }
  // Set only after SDL has started video, so that the destructor gives back exactly what was
  // taken.
  impl->videoStarted = true;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  struct Profile {
    int mask, major, minor;
  };
  // Desktop GL first; phones and some drivers only offer GLES.
  const Profile profiles[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
  std::string lastError;
  for (const Profile& p : profiles) {
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both. The reset keeps values of the previous attempt out of this one.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p.mask);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The picture is drawn elsewhere and copied in: the window needs colour only.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.width, settings.height, flags);
    if (!impl->window) {
      lastError = std::string("window cannot be opened: ") + SDL_GetError();
      continue;
    }
    impl->sdlContext = SDL_GL_CreateContext(impl->window);
    if (impl->sdlContext) break;
    lastError = std::string("no OpenGL context: ") + SDL_GetError();
    // The window was created for this profile's attributes; the next attempt opens its own.
    SDL_DestroyWindow(impl->window);
    impl->window = nullptr;
  }
  if (!impl->sdlContext) {
    error = lastError;
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl->window, impl->sdlContext);
  // The swap interval belongs to the current context, hence after SDL_GL_MakeCurrent(). A driver
  // that refuses it does not make the window fail.
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  impl->es = versionIsEs();
  impl->description = glDescription();
  impl->renderer = glText(GL_RENDERER);
  impl->refreshWindowSizes();
  return std::unique_ptr<GlContext>(new GlContext(std::move(impl)));
}

std::unique_ptr<GlContext> GlContext::createOffscreen(PixelSize size, std::string& error) {
  if (size.empty()) {
    error = "offscreen size " + std::to_string(size.width) + "x" + std::to_string(size.height) + " is empty";
    return nullptr;
  }
  if (!epoxy_has_egl()) {
    error = "no EGL library: offscreen rendering needs libEGL (Mesa)";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->offscreen = true;
  // Asked without a display, EGL lists the client extensions, which is where platform support is
  // announced.
  if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base") &&
      epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    impl->display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  }
  // Also taken when the surfaceless platform exists but gives no display.
  if (impl->display == EGL_NO_DISPLAY) impl->display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  EGLint major = 0, minor = 0;
  if (impl->display == EGL_NO_DISPLAY || !eglInitialize(impl->display, &major, &minor)) {
    error = "no EGL display for offscreen rendering (" + eglErrorText() + ")";
    return nullptr;
  }
  if (!impl->createEglContext(error)) return nullptr;
  // These texts need the current context that createEglContext() leaves behind.
  impl->es = versionIsEs();
  impl->description = glDescription();
  impl->renderer = glText(GL_RENDERER);
  if (!impl->makeFramebuffer(size, error)) return nullptr;
  return std::unique_ptr<GlContext>(new GlContext(std::move(impl)));
}

bool GlContext::offscreen() const { return impl_->offscreen; }
bool GlContext::isEs() const { return impl_->es; }
PixelSize GlContext::windowSize() const { return impl_->windowSize; }
PixelSize GlContext::drawableSize() const { return impl_->drawableSize; }
// May change with resize(), so callers should ask again instead of keeping it.
unsigned GlContext::framebuffer() const { return impl_->fbo; }
SDL_Window* GlContext::window() const { return impl_->window; }
const std::string& GlContext::description() const { return impl_->description; }
const std::string& GlContext::rendererName() const { return impl_->renderer; }

void GlContext::present() {
  if (impl_->window) {
    SDL_GL_SwapWindow(impl_->window);
  } else {
    // There is nothing to swap offscreen; waiting here means the pixels are complete on return.
    glFinish();
  }
}

void GlContext::handleWindowEvent(const SDL_Event& event) {
  if (!impl_->window || event.type != SDL_WINDOWEVENT) return;
  // Events of other windows in the same process are not ours.
  if (event.window.windowID != SDL_GetWindowID(impl_->window)) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    // Both sizes are read afresh from SDL, since the event carries the window's size but not its
    // size in pixels.
    case SDL_WINDOWEVENT_MAXIMIZED: impl_->refreshWindowSizes(); break;
    default: break;
  }
}

void GlContext::setFullscreen(bool fullscreen) {
  if (!impl_->window) return;
  SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Renewed at once, so callers need not wait for the size event to be polled.
  impl_->refreshWindowSizes();
}

// False offscreen, or when the driver does not take the setting.
bool GlContext::setVsync(bool on) {
  if (!impl_->window) return false;
  return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

// The context must be current. The reason for a failure is dropped; the caller only gets false.
bool GlContext::resize(PixelSize size) {
  if (!impl_->offscreen || size.empty()) return false;
  std::string error;
  return impl_->makeFramebuffer(size, error);
}

void GlContext::makeCurrent() {
  if (impl_->window) {
    SDL_GL_MakeCurrent(impl_->window, impl_->sdlContext);
  } else {
    eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->eglContext);
  }
}

}  // namespace bl
