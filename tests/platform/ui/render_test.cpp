// The UI drawn offscreen over the 3D picture, checked at sample pixels.
#include "platform/render/gl_context.h"
#include "platform/render/render_system.h"
#include "platform/ui/mask.h"
#include "platform/ui/text.h"
#include "ui_test_support.h"

namespace bl::ui_test {
namespace {

constexpr PixelSize kScreen{192, 108};  // a tenth of the reference: canvas scale 0.1

class UiRender : public ::testing::Test {
 protected:
  // The context is made once for the suite, while each test gets an engine of its own. A failure
  // here is only kept as text, and SetUp turns it into a skip.
  static void SetUpTestSuite() {
    std::string error;
    context_ = GlContext::createOffscreen(kScreen, error);
    if (!context_) skipReason_ = error;
  }
  static void TearDownTestSuite() { context_.reset(); }

  void SetUp() override {
    // The skip leaves SetUp before an engine exists; TearDown still runs and resets an empty
    // pointer, which does nothing.
    if (!context_) GTEST_SKIP() << "no offscreen OpenGL here: " << skipReason_;
    context_->makeCurrent();
    engine_ = std::make_unique<Engine>();
    engine_->log().setPrintLevel(LogLevel::Error);
    registerInputModule(*engine_);
    registerTweenModule(*engine_);
    RenderSettings settings;
    // The engine gets a plain pointer to the context, so the context has to outlive it: TearDown
    // drops the engine after each test, and the suite drops the context last.
    settings.context = context_.get();
    settings.quality.antiAliasing = 0;
    registerRenderModule(*engine_, settings);
    registerUiModule(*engine_);
    ASSERT_TRUE(engine_->system<RenderSystem>() && engine_->system<RenderSystem>()->ready());
    canvas_ = engine_->createObject("Canvas");
    canvas_->addComponent<Canvas>();
  }
  void TearDown() override { engine_.reset(); }

  template <class T>
  T* add(const std::string& name, const Placement& p, Object* parent = nullptr) {
    // Without a parent the object goes under the canvas. The RectTransform is added and placed
    // before the component under test.
    Object* o = engine_->createObject(name, &(parent ? parent : canvas_)->transform());
    auto* r = o->addComponent<RectTransform>();
    r->setAnchors(p.anchorMin, p.anchorMax);
    r->setPivot(p.pivot);
    r->setSizeDelta(p.size);
    r->setAnchoredPosition(p.position);
    return o->addComponent<T>();
  }
  // Reads one pixel of what was last drawn, so render() has to come first.
  Color32 pixel(int x, int y) {
    return RenderWorld::find(*engine_)->readScreen({float(x), float(y), 1, 1})->getPixel(0, 0);
  }
  void render() { engine_->runFrame(1.0 / 60); }

  static inline std::unique_ptr<GlContext> context_;
  static inline std::string skipReason_;
  std::unique_ptr<Engine> engine_;
  Object* canvas_ = nullptr;
};

TEST_F(UiRender, ImagesAndFillsShowAtSamplePixels) {
  auto* back = add<Image>("Back", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  back->color = Color::blue();
  // The bar covers the left half, x 0 to 96. A vertical fill of 0.5 colours it up to y 54, so (40,
  // 20) is red and (40, 80) shows the blue back.
  auto* bar = add<Image>("Bar", {{0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}});
  bar->color = Color::red();
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Vertical;
  bar->setFillAmount(0.5f);
  // At scale 0.1 the 600-unit dot is 60 px wide around (144, 54), so its box starts at (114, 24).
  // The sample at (116, 26) is inside that box but outside the circle, which tells a round sprite
  // from a plain square.
  auto* dot = add<Image>("Dot", {{0.75f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600}});
  dot->sprite = engine_->assets().get<Sprite>("circle");
  dot->color = Color::yellow();
  render();
  // Reading the pixels takes place after the single render, so all samples come from the same
  // picture.
  const Color32 dotCentre = pixel(144, 54), dotCorner = pixel(116, 26);
  EXPECT_GT(dotCentre.r, 200);
  EXPECT_GT(dotCentre.g, 200);
  EXPECT_LT(dotCentre.b, 60);
  EXPECT_GT(dotCorner.b, 200);  // outside the circle the back shows
  const Color32 filled = pixel(40, 20), unfilled = pixel(40, 80), right = pixel(180, 5);
  EXPECT_GT(filled.r, 200);
  EXPECT_LT(filled.b, 50);
  EXPECT_GT(unfilled.b, 200);
  EXPECT_LT(unfilled.r, 50);
  EXPECT_GT(right.b, 200);
}

TEST_F(UiRender, TextDrawsItsGlyphsWithTheColourGiven) {
  add<Image>("Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})->color = Color::black();
  auto* text = add<Text>("Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  if (!text->usedFont()) GTEST_SKIP() << "no DejaVu font here";
  text->setText("\xE2\x96\x88");  // a full block: solid where a glyph is drawn
  // 600 units are 60 px here, so the block covers the centre sample but stays clear of the corner
  // at (3, 3), which must keep the black of the panel.
  text->fontSize = 600;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = Color::green();
  render();
  const Color32 centre = pixel(96, 54), corner = pixel(3, 3);
  EXPECT_GT(centre.g, 200);
  EXPECT_LT(centre.r, 60);
  EXPECT_LT(corner.g, 40);
}

TEST_F(UiRender, MaskClipsItsChildren) {
  auto* frame = add<Image>("Window", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
  frame->color = Color::blue();
  Object* window = &frame->object();
  // The window still clips but its own blue is not drawn, so blue cannot show up in either sample.
  window->addComponent<Mask>()->showMaskGraphic = false;
  // The picture is 160 px wide, x 16 to 176, and the window 40 px, x 76 to 116. The sample at x
  // 150 is on the picture but cut off by the mask, so the dark background shows.
  add<Image>("Picture", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1600, 400}}, window)->color = Color::white();
  render();
  const Color32 inside = pixel(96, 54), outside = pixel(150, 54);
  // White sums to 765 and pure blue to 255, so 700 lets only a nearly white pixel pass.
  EXPECT_GT(inside.r + inside.g + inside.b, 700);
  EXPECT_LT(outside.r + outside.g + outside.b, 60);
}

}  // namespace
}  // namespace bl::ui_test
