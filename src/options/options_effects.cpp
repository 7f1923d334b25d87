/*
 * Brings the frame rate, the text sizes and the gate colours in line with the saved options. Apply
 * reads the options afresh and runs three independent steps, each of which can be repeated without
 * its effect piling up. It runs when the component is enabled, again on the first frame, and
 * whenever the Apply message asks for it.
 */
#include "options/options_effects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "options/nav_palette.h"
#include "options/player_options.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/render/render_world.h"

namespace busline {

namespace {

// The gates' shared looks, each recoloured in place so every gate follows.
struct GateLook {
  const char* material;
  bl::Color NavPalette::*colour;
};
constexpr GateLook kGateLooks[] = {{"checkpointGreen", &NavPalette::currentGate},
                                   {"checkpointOrange", &NavPalette::nextGate},
                                   {"checkpointLightOrange", &NavPalette::laterGate}};

}  // namespace

void OptionsEffects::describe(bl::TypeBuilder<OptionsEffects>& t) {
  t.message("Apply", &OptionsEffects::Apply);
}

void OptionsEffects::onEnable() {
  Apply();
}

void OptionsEffects::onFirstFrame() {
  // The scene's texts and gates are all built by now.
  Apply();
}

void OptionsEffects::Apply() {
  const PlayerOptions options(engine());
  applyFrameCap(options.on(Option::FrameCap30));
  applyTextSize(options.on(Option::LargeText) ? kLargeTextScale : 1.0f);
  applyGatePalette(options.on(Option::ColourBlindPalette));
}

void OptionsEffects::applyFrameCap(bool capped) {
  bl::RenderWorld* world = bl::RenderWorld::find(engine());
  if (!world) return;
  int& rate = world->quality().targetFrameRate;
  // A rate of zero or below is also brought to the cap, while a lower one such as 20 stays.
  if (capped && (rate <= 0 || rate > kCappedFrameRate)) rate = kCappedFrameRate;
  // Lifts just a rate that equals the cap; 20 or 45 is left as it is.
  if (!capped && rate == kCappedFrameRate) rate = kUncappedFrameRate;
}

void OptionsEffects::applyTextSize(float scale) {
  // Entries whose text is gone are dropped first, so the list does not grow with dead ones.
  std::erase_if(textRests_, [](const TextRest& r) { return !r.text; });
  for (bl::Text* text : engine().findObjectsOfType<bl::Text>(true)) {
    auto known = std::find_if(textRests_.begin(), textRests_.end(),
                              [&](const TextRest& r) { return r.text.get() == text; });
    if (known == textRests_.end()) {
      // First seen at the size its data gave it.
      textRests_.push_back({bl::Ref<bl::Text>(text), text->fontSize, static_cast<float>(text->minSize),
                            static_cast<float>(text->maxSize)});
      known = textRests_.end() - 1;
    }
    // Scales from the remembered size, not the current one: 40 becomes 50 at 1.25 however often
    // this runs, and 40 again at 1.
    text->fontSize = known->fontSize * scale;
    // The limits are whole numbers, so they are rounded: 18 * 1.25 = 22.5 gives 23.
    text->minSize = static_cast<int>(std::lround(known->minSize * scale));
    text->maxSize = static_cast<int>(std::lround(known->maxSize * scale));
  }
}

void OptionsEffects::applyGatePalette(bool colourBlindSafe) {
  const NavPalette& palette = navPalette(colourBlindSafe);
  for (const GateLook& look : kGateLooks) {
    std::string error;
    std::shared_ptr<bl::Material> m = engine().assets().get<bl::Material>(look.material, &error);
    if (!m) continue;  // no gates built in this run yet
    m->color = palette.*look.colour;
  }
}

}  // namespace busline
