// The two ways to get a context: a window (here through SDL's offscreen video
// driver, so no display is needed) and an EGL framebuffer.
#include <SDL.h>

#include "render_test_support.h"

namespace bl::test {
namespace {

// Draws one frame with nothing but a clear colour and returns a pixel near the corner. The engine
// lives only for this call while the context outlives it, so a test can draw through the same
// context again. The screen size is read after the frame, so it shows what the renderer drew at.
Color32 drawSolid(GlContext& context, Color color, PixelSize* screen = nullptr) {
  Engine engine;
  RenderSettings settings;
  settings.context = &context;
  registerRenderModule(engine, settings);
  SceneBuilder(engine).camera({}, {0, 0, 1}, CameraClear::SolidColor, color);
  engine.runFrame(1.0 / 60);
  context.present();
  RenderWorld* world = RenderWorld::find(engine);
  if (screen) *screen = world->screenSize();
  return world->readScreen({2, 2, 1, 1})->getPixel(0, 0);
}

TEST(WindowContext, DrawsAndFollowsResizesForwardedByTheApp) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  WindowSettings settings;
  settings.width = 200;
  settings.height = 150;
  std::string error;
  auto context = GlContext::createWindow(settings, error);
  if (!context) GTEST_SKIP() << "no window here: " << error;
  EXPECT_FALSE(context->offscreen());
  EXPECT_EQ(context->framebuffer(), 0u);
  EXPECT_EQ(context->windowSize(), (PixelSize{200, 150}));
  EXPECT_EQ(drawSolid(*context, Color::red()), (Color32{255, 0, 0, 255}));

  SDL_SetWindowSize(context->window(), 320, 240);
  // The resize reaches the context through the queued window events, so they are drained before
  // the next frame is drawn.
  SDL_Event event;
  while (SDL_PollEvent(&event)) context->handleWindowEvent(event);
  PixelSize screen;
  EXPECT_EQ(drawSolid(*context, Color::green(), &screen), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(context->drawableSize(), (PixelSize{320, 240}));
  EXPECT_EQ(screen, (PixelSize{320, 240}));
}

TEST(OffscreenContext, ResizesAndRefusesEmptySizes) {
  std::string error;
  // Zero in one dimension is enough to be refused, and the message quotes the size as width x
  // height.
  EXPECT_EQ(GlContext::createOffscreen({0, 100}, error), nullptr);
  EXPECT_NE(error.find("0x100"), std::string::npos) << error;

  auto context = GlContext::createOffscreen({64, 48}, error);
  if (!context) GTEST_SKIP() << "no offscreen OpenGL here: " << error;
  EXPECT_TRUE(context->offscreen());
  EXPECT_NE(context->framebuffer(), 0u);
  EXPECT_FALSE(context->description().empty());
  ASSERT_TRUE(context->resize({96, 80}));
  // A refused resize leaves the last good size in place: the frame below still comes out at 96 by
  // 80.
  EXPECT_FALSE(context->resize({-1, 80}));
  PixelSize screen;
  EXPECT_EQ(drawSolid(*context, Color::blue(), &screen), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(screen, (PixelSize{96, 80}));
}

}  // namespace
}  // namespace bl::test
