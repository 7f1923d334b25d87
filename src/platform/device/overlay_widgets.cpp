/*
 * Builds overlay UI from objects and components in code. makeOverlayCanvas gives the root; panels,
 * labels and buttons are then hung below it, each through `placed`, which makes the child and sets
 * its rectangle. A button is a panel with a Button component on the same object and a label
 * filling it.
 */
#include "platform/device/overlay_widgets.h"

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace bl {

namespace {

Object* placed(Object& parent, const std::string& name, const WidgetPlace& place) {
  Object* o = parent.engine().createObject(name, &parent.transform());
  auto* r = o->addComponent<RectTransform>();
  r->setAnchors(place.anchorMin, place.anchorMax);
  r->setPivot(place.pivot);
  r->setSizeDelta(place.size);
  r->setAnchoredPosition(place.position);
  return o;
}

}  // namespace

Object* makeOverlayCanvas(Engine& engine, const std::string& name, int sortOrder) {
  Object* root = engine.createObject(name);
  auto* canvas = root->addComponent<Canvas>();
  canvas->sortOrder = sortOrder;
  engine.keepAcrossLoads(root);
  return root;
}

Image* addPanel(Object& parent, const std::string& name, const WidgetPlace& place, Color color,
                std::shared_ptr<Sprite> sprite) {
  auto* image = placed(parent, name, place)->addComponent<Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  // A caller that wants the sprite stretched over the whole rectangle must turn this off again
  // afterwards.
  if (image->sprite) image->preserveAspect = true;
  return image;
}

Text* addLabel(Object& parent, const std::string& name, const WidgetPlace& place, const std::string& text,
               float fontSize, Color color, TextAnchor alignment) {
  auto* label = placed(parent, name, place)->addComponent<Text>();
  label->setText(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  // Labels take no part in raycasts, so one that fills a button does not cover the face beneath
  // it.
  label->raycastTarget = false;
  return label;
}

Button* addButton(Object& parent, const std::string& name, const WidgetPlace& place, const std::string& label,
                  Color color) {
  Image* face = addPanel(parent, name, place, color);
  auto* button = face->object().addComponent<Button>();
  // The font is 0.6 of size.y, so a height of 100 gives 60. This takes size.y for the full height,
  // which holds only when the anchors meet vertically.
  addLabel(face->object(), name + " Label", fillParent(), label, place.size.y * 0.6f, Color::white());
  return button;
}

std::shared_ptr<Sprite> overlaySprite(Engine& engine, const std::string& name) {
  if (name.empty()) return nullptr;
  std::string error;
  // A failed lookup is not logged here: `error` is dropped and the caller draws a plain colour.
  return engine.assets().get<Sprite>(name, &error);
}

}  // namespace bl
