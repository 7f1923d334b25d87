/*
 * Builds the options panel's rows and buttons in code from the option table and turns taps into
 * saved changes. A tap on a row goes through Flip, Raise or Lower to change, which finds the
 * option by its key, nudges the saved value, rereads the values shown and has each OptionsEffects
 * it finds apply the result. PlayerOptions is made anew wherever it is needed, so the saved store,
 * not the panel, holds the state.
 */
#include "options/options_panel.h"

#include <functional>

#include "options/options_effects.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"

namespace busline {

using bl::Vec2;

namespace {

constexpr float kTitleHeight = 80;   // canvas units
constexpr float kFooterHeight = 90;  // canvas units
constexpr float kButtonWidth = 70;   // canvas units
const bl::Color kLabelColour{0.15f, 0.2f, 0.3f, 1};

struct Placement {
  Vec2 anchorMin, anchorMax, pivot, position, size;
};

// Creates a child object with its rectangle set. Where the two anchors differ on an axis, the size
// is added to the span between them, so 0 fills the span and a negative size leaves a margin.
bl::RectTransform* optionsElement(bl::Engine& engine, const std::string& name, bl::Object& parent,
                                  const Placement& p) {
  bl::Object* o = engine.createObject(name, &parent.transform());
  auto* rect = o->addComponent<bl::RectTransform>();
  rect->setAnchors(p.anchorMin, p.anchorMax);
  rect->setPivot(p.pivot);
  rect->setSizeDelta(p.size);
  rect->setAnchoredPosition(p.position);
  return rect;
}

bl::Text* optionsText(bl::Engine& engine, const std::string& name, bl::Object& parent, const Placement& p,
                      const std::string& text, float size, bl::TextAnchor alignment) {
  bl::Object& o = optionsElement(engine, name, parent, p)->object();
  auto* t = o.addComponent<bl::Text>();
  t->setText(text);
  t->fontSize = size;
  t->alignment = alignment;
  t->color = kLabelColour;
  // The text takes no taps itself, so a caption does not block the button it lies on.
  t->raycastTarget = false;
  return t;
}

void optionsButton(bl::Engine& engine, const std::string& name, bl::Object& parent, const Placement& p,
                   const std::string& caption, float size, std::function<void()> onClick) {
  bl::Object& o = optionsElement(engine, name, parent, p)->object();
  auto* image = o.addComponent<bl::Image>();
  std::string error;
  image->sprite = engine.assets().get<bl::Sprite>("button", &error);
  image->type = bl::ImageType::Sliced;
  auto* button = o.addComponent<bl::Button>();
  button->onClick().add(std::move(onClick));
  // Anchored from corner to corner with no extra size, the caption covers the whole button.
  bl::Text* text = optionsText(engine, "Caption", o, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, caption,
                               size, bl::TextAnchor::MiddleCenter);
  text->color = bl::Color::white();
}

}  // namespace

void OptionsPanel::describe(bl::TypeBuilder<OptionsPanel>& t) {
  t.field("sfx", &OptionsPanel::sfx)
      .field("rowHeight", &OptionsPanel::rowHeight)
      .field("fontSize", &OptionsPanel::fontSize)
      .message("Flip", &OptionsPanel::Flip)
      .message("Raise", &OptionsPanel::Raise)
      .message("Lower", &OptionsPanel::Lower)
      .message("CalibrateTilt", &OptionsPanel::CalibrateTilt)
      .message("Show", &OptionsPanel::Show)
      .message("Hide", &OptionsPanel::Hide);
}

void OptionsPanel::onCreate() {
  // The search is a fallback; a sound set in the data is kept.
  if (!sfx) sfx = engine().findObjectOfType<Sfx>();
  buildRows();
  // The new rows' text follows the text size chosen.
  applyEverywhere();
}

// Values may have changed while the panel was disabled, so they are read again.
void OptionsPanel::onEnable() {
  refresh();
}

void OptionsPanel::buildRows() {
  bl::Engine& e = engine();
  const float width = 960;
  int rowCount = 0;
  // The tilt centre gets no row and must be left out here as in the loop below, or the height
  // would not fit the rows. With 10 rows of 62 the panel is 80 + 620 + 90 = 790 high.
  for (const OptionInfo& info : optionTable()) rowCount += info.option == Option::TiltCentre ? 0 : 1;
  const float height = kTitleHeight + rowCount * rowHeight + kFooterHeight;
  if (auto* rect = object().getComponent<bl::RectTransform>()) rect->setSizeDelta({width, height});

  optionsText(e, "Title", object(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, kTitleHeight - 10}}, "Options",
              fontSize * 1.4f, bl::TextAnchor::MiddleCenter);
  bl::Object& rows =
      optionsElement(e, "Rows", object(),
                     {{0, 1}, {1, 1}, {0.5f, 1}, {0, -kTitleHeight}, {-40, rowCount * rowHeight}})
          ->object();
  int i = 0;
  for (const OptionInfo& info : optionTable()) {
    if (info.option == Option::TiltCentre) continue;  // set by the tilt button below
    // Rows hang from the top edge, so the offset is negative: the third row (i = 2) sits at -124
    // with rows of 62. The object's name is the option's key.
    bl::Object& row =
        optionsElement(e, info.key, rows, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -i * rowHeight}, {0, rowHeight}})
            ->object();
    ++i;
    optionsText(e, "Label", row, {{0, 0}, {0.55f, 1}, {0, 0.5f}, {10, 0}, {0, 0}}, info.label, fontSize,
                bl::TextAnchor::MiddleLeft);
    // Leaves room for a button on either side. The rows are 960 - 40 = 920 wide, the value's part
    // is 45% of that, 414, and taking off 180 leaves 234 in the middle. The text stays empty until
    // refresh fills it.
    bl::Text* value =
        optionsText(e, "Value", row, {{0.55f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * kButtonWidth - 40, 0}},
                    "", fontSize, bl::TextAnchor::MiddleCenter);
    rows_.push_back({info.option, value});
    const std::string key = info.key;
    // The handlers hold a Ref and test it, so a click that comes after the panel is gone does
    // nothing. The key is captured as a copy of its own.
    const bl::Ref<OptionsPanel> self(this);
    const float buttonHeight = rowHeight - 10;
    if (info.kind == OptionKind::Switch) {
      optionsButton(e, "Flip", row,
                    {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {2 * kButtonWidth + 10, buttonHeight}},
                    "Switch", fontSize * 0.8f, [self, key] {
                      if (self) self->Flip(key);
                    });
    } else {
      optionsButton(e, "Lower", row,
                    {{0.55f, 0.5f}, {0.55f, 0.5f}, {0, 0.5f}, {10, 0}, {kButtonWidth, buttonHeight}}, "-",
                    fontSize, [self, key] {
                      if (self) self->Lower(key);
                    });
      optionsButton(e, "Raise", row,
                    {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {kButtonWidth, buttonHeight}}, "+", fontSize,
                    [self, key] {
                      if (self) self->Raise(key);
                    });
    }
  }
  const bl::Ref<OptionsPanel> self(this);
  optionsButton(e, "Calibrate Tilt", object(), {{0, 0}, {0, 0}, {0, 0}, {20, 15}, {520, kFooterHeight - 25}},
                "Set tilt as centre", fontSize * 0.9f, [self] {
                  if (self) self->CalibrateTilt();
                });
  optionsButton(e, "Close", object(), {{1, 0}, {1, 0}, {1, 0}, {-20, 15}, {260, kFooterHeight - 25}}, "Close",
                fontSize * 0.9f, [self] {
                  if (self) self->Hide();
                });
}

// Finds the option whose key matches exactly, case and spaces included. On a miss it logs the
// handler's name and leaves the out parameter unset, so callers must not use it after false.
bool OptionsPanel::known(const std::string& key, Option& option, const char* what) {
  for (const OptionInfo& info : optionTable()) {
    if (key == info.key) {
      option = info.option;
      return true;
    }
  }
  engine().log().error("OptionsPanel on '" + object().path() + "': " + what + " of an unknown option '" +
                       key + "'");
  return false;
}

void OptionsPanel::change(const std::string& key, int steps, const char* what) {
  Option option;
  // Checked before anything else, so an unknown key makes no sound and changes nothing.
  if (!known(key, option, what)) return;
  if (sfx) sfx->PlayButtonSound();
  PlayerOptions(engine()).nudge(option, steps);
  // Shows what the store now holds rather than the value asked for: a press of + at the maximum
  // leaves the number as it was.
  refresh();
  applyEverywhere();
}

// For an amount this is the same as Raise: one step up.
void OptionsPanel::Flip(const std::string& key) {
  change(key, 1, "Flip");
}

void OptionsPanel::Raise(const std::string& key) {
  change(key, 1, "Raise");
}

// The sign matters for amounts only; a switch is flipped by Lower just as by Raise.
void OptionsPanel::Lower(const std::string& key) {
  change(key, -1, "Lower");
}

void OptionsPanel::CalibrateTilt() {
  if (sfx) sfx->PlayButtonSound();
  const bl::Input* input = engine().system<bl::Input>();
  // Without an input system the centre is saved as 0, which is flat. No refresh is needed, since
  // the tilt centre has no row.
  PlayerOptions(engine()).setTiltCentre(input ? input->acceleration().x : 0.0f);
}

// Refreshes by itself as well, so the values are current even if the panel was already active.
void OptionsPanel::Show() {
  object().setActive(true);
  refresh();
}

void OptionsPanel::Hide() {
  if (sfx) sfx->PlayButtonSound();
  object().setActive(false);
}

void OptionsPanel::refresh() {
  const PlayerOptions options(engine());
  for (const Row& row : rows_) {
    if (row.value) row.value->setText(optionValueText(row.option, options.get(row.option)));
  }
}

void OptionsPanel::applyEverywhere() {
  for (OptionsEffects* effects : engine().findObjectsOfType<OptionsEffects>(true)) effects->Apply();
}

}  // namespace busline
