#pragma once
// Small builders for the engine's own on-screen overlays (toasts, shown ads):
// a persistent canvas above the game's UI and plain panels, labels and
// buttons on it, made in code.
#include <memory>
#include <string>

#include "platform/math/color.h"
#include "platform/math/vec.h"
#include "platform/ui/ui_enums.h"

namespace bl {

class Button;
class Engine;
class Image;
class Object;
class Sprite;
class Text;

struct WidgetPlace {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};  // canvas units from the anchors
  Vec2 size{0, 0};      // canvas units added to the anchors' span
};

// Fills the parent.
inline WidgetPlace fillParent() {
  return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
}

// A root object with a canvas drawn above every other canvas of lower `sortOrder`; kept across scene loads.
Object* makeOverlayCanvas(Engine& engine, const std::string& name, int sortOrder);
// A plain colour, or the sprite tinted by `color`.
Image* addPanel(Object& parent, const std::string& name, const WidgetPlace& place, Color color,
                std::shared_ptr<Sprite> sprite = nullptr);
Text* addLabel(Object& parent, const std::string& name, const WidgetPlace& place, const std::string& text,
               float fontSize, Color color, TextAnchor alignment = TextAnchor::MiddleCenter);
Button* addButton(Object& parent, const std::string& name, const WidgetPlace& place, const std::string& label,
                  Color color);
// A sprite of the atlas by name, or nullptr (plain colour) when there is none.
std::shared_ptr<Sprite> overlaySprite(Engine& engine, const std::string& name);

}  // namespace bl
