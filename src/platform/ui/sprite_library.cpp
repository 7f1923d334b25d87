#include "platform/ui/sprite_library.h"

#include <cmath>
#include <functional>
#include <map>

#include "platform/core/engine.h"
#include "platform/ui/font.h"
#include "platform/ui/sprite_painter.h"

namespace bl {
namespace {

using namespace sdf;

constexpr Color kAccent = fromRgba8(255, 164, 27);
constexpr Color kAccentDark = fromRgba8(214, 122, 6);
constexpr Color kInk = fromRgba8(38, 50, 72);
constexpr Color kInkLight = fromRgba8(88, 102, 125);
constexpr Color kWhite = Color::white();
constexpr Color kShadow{0, 0, 0, 0.22f};
constexpr Color kRed = fromRgba8(229, 72, 77);
constexpr Color kGreen = fromRgba8(61, 190, 108);
constexpr Color kGrey = fromRgba8(201, 206, 216);

struct Recipe {
  int width, height;  // px
  Vec4 border;        // px: left, bottom, right, top
  std::function<void(SpritePainter&, const Font*)> paint;
};

Vec2 mid(const SpritePainter& p) { return {p.width() * 0.5f, p.height() * 0.5f}; }

// A round badge with a darker lip below: the base of most icons.
void badge(SpritePainter& p, Color face, Color lip) {
  const Vec2 c = mid(p);
  const float r = std::min(c.x, c.y) - 4;
  p.fill([&](Vec2 q) { return circle(q, c + Vec2{0, -4}, r - 1); }, kShadow);
  p.fill([&](Vec2 q) { return circle(q, c + Vec2{0, -2}, r - 2); }, lip);
  p.fill([&](Vec2 q) { return circle(q, c + Vec2{0, 2}, r - 4); }, face);
  p.fill([&](Vec2 q) { return std::max(circle(q, c + Vec2{0, 2}, r - 12), -(q.y - c.y - r * 0.35f)); },
         Color{1, 1, 1, 0.18f});
}

void cross(SpritePainter& p, Vec2 c, float half, float thick, Color color) {
  p.fill([&](Vec2 q) {
    return std::min(segment(q, c + Vec2{-half, -half}, c + Vec2{half, half}, thick),
                    segment(q, c + Vec2{-half, half}, c + Vec2{half, -half}, thick));
  }, color);
}

void letter(SpritePainter& p, const Font* font, std::string_view text, float size, Color color, Vec2 offset = {}) {
  if (font) p.text(*font, text, mid(p) + offset, size, color);
}

void speaker(SpritePainter& p, Vec2 c) {
  p.fill([&](Vec2 q) {
    return std::min(roundBox(q, c + Vec2{-22, 0}, {9, 12}, 3),
                    polygon(q, {c + Vec2{-16, -12}, c + Vec2{-16, 12}, c + Vec2{4, 28}, c + Vec2{4, -28}}));
  }, kWhite);
}

void note(SpritePainter& p, Vec2 c) {
  p.fill([&](Vec2 q) {
    const float head = std::min(circle(q, c + Vec2{-14, -18}, 11), circle(q, c + Vec2{18, -12}, 11));
    const float stems = std::min(roundBox(q, c + Vec2{-5, 6}, {4, 24}, 2), roundBox(q, c + Vec2{27, 12}, {4, 24}, 2));
    const float bar = polygon(q, {c + Vec2{-9, 26}, c + Vec2{-9, 34}, c + Vec2{31, 44}, c + Vec2{31, 36}});
    return std::min({head, stems, bar});
  }, kWhite);
}

void pedal(SpritePainter& p, Color rib) {
  const Vec2 c = mid(p);
  const Vec2 h{c.x - 6, c.y - 6};
  p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, -4}, h, 22); }, kShadow);
  p.fill([&](Vec2 q) { return roundBox(q, c, h, 22); }, kInk);
  p.fill([&](Vec2 q) { return roundBox(q, c, {h.x - 8, h.y - 8}, 16); }, kInkLight);
  const int ribs = std::max(2, static_cast<int>(h.y * 2 / 34));
  for (int i = 0; i < ribs; ++i) {
    const float y = c.y - h.y + 22 + static_cast<float>(i) * (2 * h.y - 44) / static_cast<float>(ribs - 1);
    p.fill([&](Vec2 q) { return segment(q, {c.x - h.x + 22, y}, {c.x + h.x - 22, y}, 5); }, rib);
  }
}

std::map<std::string, Recipe> recipes() {
  std::map<std::string, Recipe> r;
  r["white"] = {8, 8, {}, [](SpritePainter& p, const Font*) { p.fill([](Vec2) { return -1.0f; }, kWhite); }};
  r["circle"] = {128, 128, {}, [](SpritePainter& p, const Font*) {
    p.fill([&](Vec2 q) { return circle(q, mid(p), 62); }, kWhite);
  }};
  r["panel"] = {128, 128, {44, 44, 44, 44}, [](SpritePainter& p, const Font*) {
    const Vec2 c = mid(p);
    p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, -3}, {60, 58}, 36); }, kShadow);
    p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, 2}, {60, 58}, 36); }, kInk);
    p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, 2}, {53, 51}, 29); }, kWhite);
  }};
  r["button"] = {160, 96, {40, 40, 40, 40}, [](SpritePainter& p, const Font*) {
    const Vec2 c = mid(p);
    p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, -4}, {76, 42}, 30); }, kShadow);
    p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, -1}, {76, 42}, 30); }, kAccentDark);
    p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, 4}, {72, 38}, 27); }, kAccent);
    p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, 26}, {56, 8}, 8); }, Color{1, 1, 1, 0.25f});
  }};
  r["roundButton"] = {128, 128, {}, [](SpritePainter& p, const Font*) { badge(p, kAccent, kAccentDark); }};
  r["pedalAccelerator"] = {128, 192, {}, [](SpritePainter& p, const Font*) { pedal(p, kAccent); }};
  r["pedalBrake"] = {160, 128, {}, [](SpritePainter& p, const Font*) { pedal(p, kRed); }};
  r["handbrake"] = {128, 128, {}, [](SpritePainter& p, const Font* f) {
    badge(p, kInk, kInkLight);
    p.fill([&](Vec2 q) { return ring(q, mid(p) + Vec2{0, 2}, 36, 5); }, kAccent);
    letter(p, f, "P", 52, kWhite, {0, 2});
  }};
  r["steeringWheel"] = {256, 256, {}, [](SpritePainter& p, const Font*) {
    const Vec2 c = mid(p);
    auto wheel = [&](Vec2 q) {
      const float rim = ring(q, c, 106, 18);
      const float spokes = std::min({segment(q, c, c + Vec2{-100, 10}, 12), segment(q, c, c + Vec2{100, 10}, 12),
                                     segment(q, c, c + Vec2{0, -100}, 12)});
      return std::min({rim, spokes, circle(q, c, 36)});
    };
    p.fill([&](Vec2 q) { return wheel(q + Vec2{0, 5}); }, kShadow);
    p.fill(wheel, kInk);
    p.fill([&](Vec2 q) { return ring(q, c, 106, 10); }, kInkLight);
    p.fill([&](Vec2 q) { return std::max(ring(q, c, 106, 10), -(q.y - c.y - 60)); }, kAccent);
    p.fill([&](Vec2 q) { return circle(q, c, 26); }, kAccent);
  }};
  for (int side : {-1, 1}) {
    r[side < 0 ? "arrowLeft" : "arrowRight"] = {128, 128, {}, [side](SpritePainter& p, const Font*) {
      badge(p, kAccent, kAccentDark);
      const Vec2 c = mid(p) + Vec2{static_cast<float>(-side) * 4, 2};
      const float s = static_cast<float>(side);
      p.fill([&](Vec2 q) {
        return std::min(segment(q, c + Vec2{-12 * s, 24}, c + Vec2{14 * s, 0}, 9),
                        segment(q, c + Vec2{14 * s, 0}, c + Vec2{-12 * s, -24}, 9));
      }, kWhite);
    }};
  }
  r["gearD"] = {128, 128, {}, [](SpritePainter& p, const Font* f) {
    const Vec2 c = mid(p);
    p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, -3}, {58, 58}, 24); }, kShadow);
    p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, 2}, {58, 58}, 24); }, kInk);
    p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, 2}, {50, 50}, 18); }, kAccent);
    letter(p, f, "D", 80, kWhite, {0, 2});
  }};
  r["gearR"] = {128, 128, {}, [](SpritePainter& p, const Font* f) {
    const Vec2 c = mid(p);
    p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, -3}, {58, 58}, 24); }, kShadow);
    p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, 2}, {58, 58}, 24); }, kAccent);
    p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, 2}, {50, 50}, 18); }, kInk);
    letter(p, f, "R", 80, kWhite, {0, 2});
  }};
  r["horn"] = {128, 128, {}, [](SpritePainter& p, const Font*) {
    badge(p, kInk, kInkLight);
    const Vec2 c = mid(p) + Vec2{-6, 2};
    p.fill([&](Vec2 q) {
      return std::min(roundBox(q, c + Vec2{-22, 0}, {8, 8}, 2),
                      polygon(q, {c + Vec2{-16, -6}, c + Vec2{-16, 6}, c + Vec2{14, 24}, c + Vec2{14, -24}}));
    }, kWhite);
    for (float rr : {26.0f, 40.0f}) {
      p.fill([&](Vec2 q) { return std::max(ring(q, c + Vec2{12, 0}, rr, 3.5f), -(q.x - c.x - 20)); }, kAccent);
    }
  }};
  r["camera"] = {128, 128, {}, [](SpritePainter& p, const Font*) {
    badge(p, kInk, kInkLight);
    const Vec2 c = mid(p) + Vec2{0, 0};
    p.fill([&](Vec2 q) {
      return std::min(roundBox(q, c, {34, 24}, 8), roundBox(q, c + Vec2{-12, 26}, {12, 6}, 3));
    }, kWhite);
    p.fill([&](Vec2 q) { return circle(q, c, 16); }, kInk);
    p.fill([&](Vec2 q) { return circle(q, c, 9); }, kAccent);
  }};
  r["pause"] = {128, 128, {}, [](SpritePainter& p, const Font*) {
    badge(p, kAccent, kAccentDark);
    const Vec2 c = mid(p) + Vec2{0, 2};
    p.fill([&](Vec2 q) {
      return std::min(roundBox(q, c + Vec2{-13, 0}, {7, 26}, 4), roundBox(q, c + Vec2{13, 0}, {7, 26}, 4));
    }, kWhite);
  }};
  r["settings"] = {128, 128, {}, [](SpritePainter& p, const Font*) {
    badge(p, kInk, kInkLight);
    const Vec2 c = mid(p) + Vec2{0, 2};
    p.fill([&](Vec2 q) {
      float d = circle(q, c, 28);
      for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.785398f;
        const Vec2 dir{std::cos(a), std::sin(a)};
        d = std::min(d, segment(q, c, c + dir * 36, 7));
      }
      return std::max(d, -circle(q, c, 12));
    }, kAccent);
  }};
  r["soundOn"] = {128, 128, {}, [](SpritePainter& p, const Font*) {
    badge(p, kAccent, kAccentDark);
    const Vec2 c = mid(p) + Vec2{-4, 2};
    speaker(p, c);
    for (float rr : {18.0f, 32.0f}) {
      p.fill([&](Vec2 q) { return std::max(ring(q, c + Vec2{8, 0}, rr, 4), -(q.x - c.x - 12)); }, kWhite);
    }
  }};
  r["soundOff"] = {128, 128, {}, [](SpritePainter& p, const Font*) {
    badge(p, kGrey, kInkLight);
    const Vec2 c = mid(p) + Vec2{-8, 2};
    speaker(p, c);
    cross(p, c + Vec2{30, 0}, 12, 5, kRed);
  }};
  r["musicOn"] = {128, 128, {}, [](SpritePainter& p, const Font*) {
    badge(p, kAccent, kAccentDark);
    note(p, mid(p) + Vec2{-6, -2});
  }};
  r["musicOff"] = {128, 128, {}, [](SpritePainter& p, const Font*) {
    badge(p, kGrey, kInkLight);
    note(p, mid(p) + Vec2{-6, -2});
    cross(p, mid(p) + Vec2{0, 2}, 30, 6, kRed);
  }};
  r["star"] = {128, 128, {}, [](SpritePainter& p, const Font*) {
    const Vec2 c = mid(p) + Vec2{0, -2};
    p.fill([&](Vec2 q) { return star(q, c + Vec2{0, -4}, 58, 26, 5) - 2; }, kShadow);
    p.fill([&](Vec2 q) { return star(q, c, 58, 26, 5) - 2; }, kInk);
    p.fill([&](Vec2 q) { return star(q, c, 50, 22, 5); }, kAccent);
  }};
  r["starEmpty"] = {128, 128, {}, [](SpritePainter& p, const Font*) {
    const Vec2 c = mid(p) + Vec2{0, -2};
    p.fill([&](Vec2 q) { return star(q, c, 58, 26, 5) - 2; }, kInk);
    p.fill([&](Vec2 q) { return star(q, c, 50, 22, 5); }, kGrey);
  }};
  r["coin"] = {128, 128, {}, [](SpritePainter& p, const Font*) {
    const Vec2 c = mid(p);
    p.fill([&](Vec2 q) { return circle(q, c + Vec2{0, -3}, 60); }, kShadow);
    p.fill([&](Vec2 q) { return circle(q, c, 60); }, kAccentDark);
    p.fill([&](Vec2 q) { return circle(q, c + Vec2{0, 3}, 54); }, kAccent);
    p.fill([&](Vec2 q) { return ring(q, c + Vec2{0, 3}, 40, 4); }, Color{1, 1, 1, 0.5f});
    p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, 3}, {8, 22}, 6); }, kWhite);
  }};
  r["lock"] = {128, 128, {}, [](SpritePainter& p, const Font*) {
    const Vec2 c = mid(p) + Vec2{0, -12};
    p.fill([&](Vec2 q) { return std::max(ring(q, c + Vec2{0, 26}, 26, 9), -(q.y - c.y - 14)); }, kInk);
    p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, -4}, {46, 38}, 12); }, kInk);
    p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, -4}, {38, 30}, 8); }, kAccent);
    p.fill([&](Vec2 q) { return std::min(circle(q, c + Vec2{0, 2}, 9), roundBox(q, c + Vec2{0, -12}, {4, 12}, 2)); },
           kInk);
  }};
  r["fuelGauge"] = {192, 128, {}, [](SpritePainter& p, const Font*) {
    const Vec2 c{96, 24};
    p.fill([&](Vec2 q) { return std::max(circle(q, c, 88), -(q.y - c.y + 12)); }, kInk);
    p.fill([&](Vec2 q) { return std::max(circle(q, c, 78), -(q.y - c.y + 4)); }, kWhite);
    p.fill([&](Vec2 q) { return std::max(std::max(ring(q, c, 64, 7), -(q.y - c.y - 4)), q.x - c.x + 40); }, kRed);
    for (int i = 0; i <= 4; ++i) {
      const float a = 3.14159265f * (1 - static_cast<float>(i) / 4);
      const Vec2 dir{std::cos(a), std::sin(a)};
      p.fill([&](Vec2 q) { return segment(q, c + dir * 50, c + dir * 70, 3.5f); }, kInk);
    }
    p.fill([&](Vec2 q) { return segment(q, c, c + Vec2{38, 44}, 5); }, kAccentDark);
    p.fill([&](Vec2 q) { return circle(q, c, 12); }, kInk);
  }};
  r["healthBar"] = {192, 48, {22, 22, 22, 22}, [](SpritePainter& p, const Font*) {
    const Vec2 c = mid(p);
    p.fill([&](Vec2 q) { return roundBox(q, c, {94, 22}, 20); }, kInk);
    p.fill([&](Vec2 q) { return roundBox(q, c, {86, 14}, 12); }, kInkLight);
  }};
  r["fillerBar"] = {192, 48, {22, 22, 22, 22}, [](SpritePainter& p, const Font*) {
    const Vec2 c = mid(p);
    p.fill([&](Vec2 q) { return roundBox(q, c, {94, 22}, 20); }, kWhite);
  }};
  r["ok"] = {128, 128, {}, [](SpritePainter& p, const Font*) {
    badge(p, kGreen, fromRgba8(40, 150, 82));
    const Vec2 c = mid(p) + Vec2{-4, 2};
    p.fill([&](Vec2 q) {
      return std::min(segment(q, c + Vec2{-22, 2}, c + Vec2{-6, -16}, 8), segment(q, c + Vec2{-6, -16}, c + Vec2{26, 20}, 8));
    }, kWhite);
  }};
  r["close"] = {128, 128, {}, [](SpritePainter& p, const Font*) {
    badge(p, kRed, fromRgba8(180, 50, 56));
    cross(p, mid(p) + Vec2{0, 2}, 20, 8, kWhite);
  }};
  r["caution"] = {128, 128, {}, [](SpritePainter& p, const Font*) {
    const Vec2 c = mid(p);
    const std::vector<Vec2> tri{{c.x - 54, c.y - 46}, {c.x, c.y + 52}, {c.x + 54, c.y - 46}};
    p.fill([&](Vec2 q) { return polygon(q, tri) - 8; }, kInk);
    p.fill([&](Vec2 q) { return polygon(q, tri); }, kAccent);
    p.fill([&](Vec2 q) { return std::min(segment(q, c + Vec2{0, 18}, c + Vec2{0, -10}, 7), circle(q, c + Vec2{0, -28}, 7)); },
           kInk);
  }};
  r["turnAround"] = {128, 128, {}, [](SpritePainter& p, const Font*) {
    badge(p, kRed, fromRgba8(180, 50, 56));
    const Vec2 c = mid(p) + Vec2{0, 6};
    p.fill([&](Vec2 q) {
      const float arc = std::max(ring(q, c + Vec2{0, 4}, 18, 6), -(q.y - c.y - 4));
      const float legs = std::min(segment(q, c + Vec2{-18, 4}, c + Vec2{-18, -24}, 6), segment(q, c + Vec2{18, 4}, c + Vec2{18, -14}, 6));
      const float head = polygon(q, {c + Vec2{4, -12}, c + Vec2{32, -12}, c + Vec2{18, -34}});
      return std::min({arc, legs, head});
    }, kWhite);
  }};
  for (int level = 1; level <= 13; ++level) {
    r["level" + std::to_string(level)] = {128, 128, {}, [level](SpritePainter& p, const Font* f) {
      const Vec2 c = mid(p);
      p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, -3}, {58, 58}, 28); }, kShadow);
      p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, 2}, {58, 58}, 28); }, kInk);
      p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, 2}, {51, 51}, 22); }, kAccent);
      // A small bus on the roof line, the rest is the number.
      p.fill([&](Vec2 q) { return roundBox(q, c + Vec2{0, 38}, {22, 8}, 4); }, kWhite);
      letter(p, f, std::to_string(level), level < 10 ? 60 : 50, kWhite, {0, -6});
    }};
  }
  return r;
}

// The built-in sprites, painted into one atlas the first time any is asked for.
class BuiltinAtlas {
 public:
  explicit BuiltinAtlas(Engine& engine) : engine_(engine) {}

  std::shared_ptr<Sprite> get(const std::string& name) {
    if (!built_) build();
    auto it = sprites_.find(name == "pedal" ? "pedalAccelerator" : name);
    return it == sprites_.end() ? nullptr : it->second;
  }

 private:
  void build() {
    built_ = true;
    std::string error;
    std::shared_ptr<Font> font = engine_.assets().get<Font>("DejaVuSans-Bold", &error);
    if (!font) engine_.log().error("built-in sprites are drawn without their letters: " + error);
    const std::map<std::string, Recipe> all = recipes();
    constexpr int kWidth = 1024, kPad = 2;  // px
    // Shelf packing, tallest first, from the bottom up.
    std::vector<const std::pair<const std::string, Recipe>*> order;
    for (const auto& entry : all) order.push_back(&entry);
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->second.height > b->second.height; });
    struct Place {
      int x, y;
    };
    std::map<std::string, Place> places;
    int x = kPad, y = kPad, shelf = 0;
    for (const auto* entry : order) {
      const Recipe& r = entry->second;
      if (x + r.width + kPad > kWidth) {
        x = kPad;
        y += shelf + kPad;
        shelf = 0;
      }
      places[entry->first] = {x, y};
      x += r.width + kPad;
      shelf = std::max(shelf, r.height);
    }
    auto texture = Texture::create(kWidth, y + shelf + kPad, TextureFormat::RGBA8);
    texture->wrap = TextureWrap::Clamp;
    for (const auto& [name, recipe] : all) {
      SpritePainter painter(recipe.width, recipe.height);
      recipe.paint(painter, font.get());
      const Place at = places[name];
      painter.copyInto(*texture, at.x, at.y);
      auto sprite = std::make_shared<Sprite>();
      sprite->texture = texture;
      sprite->rect = {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(recipe.width),
                      static_cast<float>(recipe.height)};
      sprite->border = recipe.border;
      sprite->assetName = name;
      sprites_[name] = sprite;
    }
  }

  Engine& engine_;
  bool built_ = false;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace

std::vector<std::string> builtinSpriteNames() {
  std::vector<std::string> names;
  for (const auto& [name, recipe] : recipes()) names.push_back(name);
  return names;
}

void registerSpriteKind(Engine& engine) {
  auto atlas = std::make_shared<BuiltinAtlas>(engine);
  engine.assets().registerKind<Sprite>([atlas, &engine](const std::string& name, std::string& error) {
    if (std::shared_ptr<Sprite> builtin = atlas->get(name)) return builtin;
    std::string textureError;
    std::shared_ptr<Texture> texture = engine.assets().get<Texture>(name, &textureError);
    if (!texture) {
      error = "no sprite '" + name + "': it is not a built-in sprite, and " + textureError;
      return std::shared_ptr<Sprite>();
    }
    return Sprite::fromTexture(texture);
  });
}

}  // namespace bl
