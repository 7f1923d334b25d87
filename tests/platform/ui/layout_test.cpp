// Rect layout: anchors, pivots and sizes to screen corners, canvas scaling,
// and positions kept across screen changes and outside moves.
#include <nlohmann/json.hpp>

#include "platform/core/data_loader.h"
#include "ui_test_support.h"

namespace bl::ui_test {
namespace {

using Layout = UiTest;

// Builds UI elements under a canvas and compares their corners in screen pixels, or their
// positions in canvas units, with hand-worked numbers. Elements are made from a Placement or from
// JSON, and later changes to the screen, a parent or a transform must show up in them. This helper
// expects worldCorners to list bottom-left, top-left and top-right in that order, and checks the
// second as left x with top y, so it suits unturned rectangles.
void expectCorners(const RectTransform& r, Vec2 bottomLeft, Vec2 topRight, const std::string& what) {
  const auto c = r.worldCorners();
  EXPECT_NEAR(c[0].x, bottomLeft.x, 0.01f) << what;
  EXPECT_NEAR(c[0].y, bottomLeft.y, 0.01f) << what;
  EXPECT_NEAR(c[2].x, topRight.x, 0.01f) << what;
  EXPECT_NEAR(c[2].y, topRight.y, 0.01f) << what;
  EXPECT_NEAR(c[1].x, bottomLeft.x, 0.01f) << what << " (top-left)";
  EXPECT_NEAR(c[1].y, topRight.y, 0.01f) << what << " (top-left)";
}

TEST_F(Layout, AnchorsPivotsAndSizesGiveScreenCornersOnTwoScreens) {
  struct Case {
    const char* name;
    Placement placement;
    Vec2 bottomLeft1920, topRight1920;  // px at 1920x1080
    Vec2 bottomLeft2400, topRight2400;  // px at 2400x1080
  };
  // A placement lists anchor minimum, anchor maximum, pivot, position and size. With the anchors
  // apart, the size is added to the span between them: 1920 - 40 = 1880 px wide, from 20 to 1900.
  // On the 2400 px screen a canvas unit is 1.118034 px, so the margin of 20 becomes 22.3607.
  const Case cases[] = {
      {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
       {10, 20}, {110, 70}, {11.1803f, 22.3607f}, {122.9837f, 78.2624f}},
      {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}},
       {1810, 1010}, {1910, 1060}, {2277.0163f, 1001.7376f}, {2388.8197f, 1057.6393f}},
      {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
       {20, 20}, {1900, 1060}, {22.3607f, 22.3607f}, {2377.6393f, 1057.6393f}},
      {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
       {860, 490}, {1060, 590}, {1088.1966f, 484.0983f}, {1311.8034f, 595.9017f}},
      {"bottom bar", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 65.6f}, {300, 120}},
       {810, 65.6f}, {1110, 185.6f}, {1032.2949f, 73.3430f}, {1367.7051f, 207.5071f}},
  };
  std::vector<RectTransform*> rects;
  for (const Case& c : cases) rects.push_back(element(c.name, c.placement)->getComponent<RectTransform>());
  frame();
  for (size_t i = 0; i < std::size(cases); ++i) {
    expectCorners(*rects[i], cases[i].bottomLeft1920, cases[i].topRight1920, std::string(cases[i].name) + " at 1920");
  }
  setScreen({2400, 1080});
  frame();
  for (size_t i = 0; i < std::size(cases); ++i) {
    expectCorners(*rects[i], cases[i].bottomLeft2400, cases[i].topRight2400, std::string(cases[i].name) + " at 2400");
    // The position is relative to the anchors, so a new screen must leave it exactly as it was
    // given.
    EXPECT_EQ(rects[i]->anchoredPosition(), cases[i].placement.position) << cases[i].name;
  }
}

TEST_F(Layout, CanvasScalesFromTheReferenceResolution) {
  struct Case {
    PixelSize screen;
    float scale;
    Vec2 canvasSize;  // canvas units
  };
  // The expected scale is the square root of the width ratio times the height ratio to 1920x1080:
  // sqrt(1.25 * 1) = 1.118034 for 2400x1080, and sqrt(0.5625 * 1.7778) = 1 for the upright screen.
  // The canvas size is the screen divided by the scale.
  const Case cases[] = {
      {{1920, 1080}, 1.0f, {1920, 1080}},
      {{1280, 720}, 0.666667f, {1920, 1080}},
      {{2400, 1080}, 1.118034f, {2146.6252f, 965.9834f}},
      {{1080, 1920}, 1.0f, {1080, 1920}},
  };
  for (const Case& c : cases) {
    setScreen(c.screen);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.screen.width << "x" << c.screen.height;
    const Vec2 size = canvasObject->getComponent<RectTransform>()->size();
    EXPECT_NEAR(size.x, c.canvasSize.x, 0.01f);
    EXPECT_NEAR(size.y, c.canvasSize.y, 0.01f);
  }
  canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
  EXPECT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(Layout, ChildrenFollowTheirParentsSize) {
  // Pivot x 0 puts the panel's left edge at the screen middle, so it spans 960 to 1185 and the
  // fill, 5 units in on both sides, 965 to 1180.
  Object* panel = element("Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {225, 100}});
  RectTransform& fill =
      *element("Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10}}, panel)->getComponent<RectTransform>();
  expectCorners(fill, {965, 495}, {1180, 585}, "narrow panel");
  // No frame() call follows, so the child's corners must be right as soon as they are read. The
  // right edge is 960 + 900 - 5 = 1855.
  panel->getComponent<RectTransform>()->setSizeDelta({900, 100});
  expectCorners(fill, {965, 495}, {1855, 585}, "wide panel");
}

TEST_F(Layout, MovesOfTheTransformReadBackAsAnchoredPosition) {
  RectTransform& dialog = *element("Dialog", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, -650}, {400, 300}})
                               ->getComponent<RectTransform>();
  // Local (0, 0, 0) is the canvas centre. The tween moves the transform and not the anchored
  // position, so layout has to take over the move instead of putting the dialog back.
  tweens().moveLocal(Ref<Object>(dialog.object()), {0, 0, 0}, 0.5f);
  frames(40);
  // The anchors sit at the bottom middle, 540 units below the canvas centre.
  EXPECT_NEAR(dialog.anchoredPosition().y, 540, 1e-3f);
  // The canvas gets taller (scale sqrt(1 * 2), height about 1527 units), so its bottom edge moves
  // away from the centre. The anchored 540 holds, and the local y changes with that edge.
  setScreen({1920, 2160});
  frame();
  EXPECT_NEAR(dialog.anchoredPosition().y, 540, 1e-3f);
  EXPECT_NEAR(dialog.transform().localPosition().y, canvasObject->getComponent<RectTransform>()->rect().y + 540, 1e-3f);
}

TEST_F(Layout, TurnedElementsTurnTheirCornersAndHitArea) {
  RectTransform& wheel = place(*element("Wheel", {}), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
  wheel.transform().setLocalEulerAngles({0, 0, 90});
  const auto c = wheel.worldCorners();
  // The offset (-100, -50) from the centre (960, 540) turns into (50, -100), which gives (1010,
  // 440).
  EXPECT_NEAR(c[0].x, 1010, 0.01f);  // bottom-left of the unturned rect ends at the lower right
  EXPECT_NEAR(c[0].y, 440, 0.01f);
  // The point 80 px above the centre is inside the turned shape alone, and the one 80 px to the
  // right inside the unturned one alone.
  EXPECT_TRUE(wheel.containsScreenPoint({960, 620}));
  EXPECT_FALSE(wheel.containsScreenPoint({1040, 540}));
}

TEST_F(Layout, DataRectKeysMakeARectTransform) {
  const nlohmann::json node = nlohmann::json::parse(R"({
    "name": "Money", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                              "anchoredPosition": [83, -40], "sizeDelta": [300, 80]},
    "components": [{"type": "Image", "sprite": "sprite:panel", "imageType": "Sliced"}]})");
  LoadContext ctx(engine, "test.json");
  Object* money = data::buildNode(node, &canvasObject->transform(), ctx, "", false, nullptr);
  ctx.resolveReferences();
  // The message is evaluated when the check fails, so front() is not called on an empty list.
  ASSERT_TRUE(ctx.errors().empty()) << ctx.errors().front().describe();
  ASSERT_NE(money, nullptr);
  frame();
  // The panel hangs from the top-left: its top is 1080 - 40 = 1040 and its bottom 80 below that.
  expectCorners(*money->getComponent<RectTransform>(), {83, 960}, {383, 1040}, "top-left panel");
  EXPECT_EQ(money->getComponent<Image>()->type, ImageType::Sliced);
}

TEST_F(Layout, BadEnumNameInDataIsAnErrorNamingTheChoices) {
  const nlohmann::json node = nlohmann::json::parse(R"({"name": "Bar", "components": [{"type": "Image", "imageType": "Stretchy"}]})");
  LoadContext ctx(engine, "bar.json");
  data::buildNode(node, &canvasObject->transform(), ctx, "", false, nullptr);
  ASSERT_EQ(ctx.errors().size(), 1u);
  EXPECT_TRUE(contains(ctx.errors()[0].describe(), "Simple, Sliced, Filled"));
  EXPECT_TRUE(contains(ctx.errors()[0].describe(), "bar.json"));
}

}  // namespace
}  // namespace bl::ui_test

namespace bl::ui_test {
namespace {

// Layout keeps what it found of the tree between frames: a change of the tree or of a
// parent's size must still reach the children at the next frame.
TEST_F(Layout, ChildrenFollowTheirParentsSizeParentAndNewSiblings) {
  // With the panel's pivot at its bottom-left, a child tied to the top-right corner with pivot (1,
  // 1) has a local position equal to the panel's size. The checks below therefore read that
  // position as the parent size the layout used.
  const Placement panel{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}};
  const Placement topRight{{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}};
  Object* first = element("First", panel);
  Object* child = element("Child", topRight, first);
  frame();
  auto localXY = [](Object* o) {
    const Vec3 p = o->transform().localPosition();
    return Vec2{p.x, p.y};
  };
  EXPECT_EQ(localXY(child), (Vec2{400, 200}));

  first->getComponent<RectTransform>()->setSizeDelta({600, 300});
  frame();
  EXPECT_EQ(localXY(child), (Vec2{600, 300})) << "after the parent grew";

  Object* second = element("Second", {{0, 0}, {0, 0}, {0, 0}, {900, 100}, {300, 100}});
  // The old parent measures 600 x 300 and the new one 300 x 100, so a position kept from before
  // the move would show.
  child->transform().setParent(&second->transform(), false);
  frame();
  EXPECT_EQ(localXY(child), (Vec2{300, 100})) << "after moving to another parent";

  Object* late = element("Late", topRight, second);
  // The new child and the new size arrive between the same two frames, and the older child must
  // follow as well.
  second->getComponent<RectTransform>()->setSizeDelta({200, 80});
  frame();
  EXPECT_EQ(localXY(late), (Vec2{200, 80})) << "an element added after the first layout";
  EXPECT_EQ(localXY(child), (Vec2{200, 80}));
}

}  // namespace
}  // namespace bl::ui_test
