#pragma once
// The OpenGL context the renderer draws with: a desktop window through SDL2
// (resizable, high-DPI aware, OpenGL 3.3 core or else OpenGL ES 3.0), or an
// offscreen framebuffer through EGL (Mesa's surfaceless platform) on machines
// without a display. The app polls SDL events and forwards window events
// here; nothing in the renderer polls events.
#include <memory>
#include <string>

#include "platform/render/pixel_size.h"

union SDL_Event;
struct SDL_Window;

namespace bl {

struct WindowSettings {
  std::string title = "Busline";
  int width = 1280;         // window points
  int height = 720;         // window points
  bool fullscreen = false;  // borderless, at the desktop's size
  bool vsync = true;
};

class GlContext {
 public:
  // nullptr with `error` set when no window or context can be made.
  static std::unique_ptr<GlContext> createWindow(const WindowSettings& settings, std::string& error);
  static std::unique_ptr<GlContext> createOffscreen(PixelSize size, std::string& error);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  bool offscreen() const;
  // An OpenGL ES context: shaders then start with "#version 300 es".
  bool isEs() const;
  // The window's size in points (offscreen: the framebuffer's size in pixels).
  PixelSize windowSize() const;
  // What is drawn, in pixels (larger than the window size on high-DPI screens).
  PixelSize drawableSize() const;
  // Where the finished picture goes: 0 for the window, the offscreen framebuffer otherwise.
  unsigned framebuffer() const;
  // Shows the frame: swaps the window's buffers, or waits until an offscreen frame is finished.
  void present();
  // Window events from the app's event loop (size changes); other events are ignored.
  void handleWindowEvent(const SDL_Event& event);
  void setFullscreen(bool fullscreen);
  bool setVsync(bool on);
  // Offscreen only: a framebuffer of a new size (its pixels are lost).
  bool resize(PixelSize size);
  void makeCurrent();
  SDL_Window* window() const;  // nullptr offscreen
  // "OpenGL 4.5 (Core Profile) Mesa 22.3.6, llvmpipe (LLVM 15.0.6, 256 bits)"
  const std::string& description() const;
  // GL_RENDERER alone, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
  const std::string& rendererName() const;

 private:
  struct Impl;
  explicit GlContext(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace bl
