// Packs the rasterised UI sprites into one atlas for the game:
//
//   pack_sprites OUT_DIR SVG PNG [SVG PNG ...]
//
// Each PNG is the picture of the SVG beside it (rsvg-convert at the SVG's own
// size); the sprite is named after the SVG file ("panel.svg" -> "panel"). An
// SVG whose root element says data-border="LEFT BOTTOM RIGHT TOP" (px) is
// sliced: those edges keep their size when the sprite is stretched.
//
// Writes OUT_DIR/atlas.png and OUT_DIR/atlas.json:
//   {"image": "atlas.png", "size": [W, H],
//    "sprites": {"panel": {"rect": [x, y, w, h], "border": [l, b, r, t]}, ...}}
// with rects in px from the image's top-left corner. Prints what is wrong and
// exits 1 on a bad input, leaving any earlier atlas in place.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_rect_pack.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace fs = std::filesystem;

namespace {

constexpr int kAtlasWidth = 1024;  // px; sprites are 256 px at most
constexpr int kMaxHeight = 8192;   // px
// Around each sprite its edge pixels are repeated this far, so that filtering
// at the rectangle's edge never picks up a neighbour.
constexpr int kExtrude = 2;  // px
constexpr int kGap = 2;      // px of clear space after the extruded edge

struct Picture {
  std::string name;
  std::string svg;
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // rows from the top
  std::optional<std::array<int, 4>> border;  // left, bottom, right, top
  int x = 0, y = 0;                 // placed, px from the atlas's top-left
};

struct Failure {
  std::string message;
};

[[noreturn]] void fail(const std::string& message) { throw Failure{message}; }

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(path.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool plainName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

// The data-border of the root <svg> element, if it has one.
std::optional<std::array<int, 4>> readBorder(const std::string& svgPath, int width, int height) {
  const std::string text = readText(svgPath);
  std::smatch root;
  if (!std::regex_search(text, root, std::regex("<svg\\b[^>]*>"))) fail(svgPath + ": no <svg> element");
  const std::string tag = root.str();
  std::smatch attribute;
  if (!std::regex_search(tag, attribute, std::regex("\\sdata-border\\s*=\\s*\"([^\"]*)\""))) return std::nullopt;
  std::istringstream values(attribute[1].str());
  std::array<int, 4> border{};
  for (int& v : border) {
    double d = -1;
    if (!(values >> d) || d < 0) {
      fail(svgPath + ": data-border \"" + attribute[1].str() + "\" is not four px sizes (left bottom right top)");
    }
    v = static_cast<int>(d + 0.5);
  }
  std::string rest;
  if (values >> rest) fail(svgPath + ": data-border \"" + attribute[1].str() + "\" has more than four sizes");
  if (border[0] + border[2] > width || border[1] + border[3] > height) {
    fail(svgPath + ": data-border \"" + attribute[1].str() + "\" is wider than the picture (" +
         std::to_string(width) + " x " + std::to_string(height) + " px)");
  }
  return border;
}

Picture load(const std::string& svgPath, const std::string& pngPath) {
  Picture p;
  p.svg = svgPath;
  p.name = fs::path(svgPath).stem().string();
  if (!plainName(p.name)) fail(svgPath + ": a sprite name has only letters, digits, '_' and '-'");
  int channels = 0;
  unsigned char* pixels = stbi_load(pngPath.c_str(), &p.width, &p.height, &channels, 4);
  if (!pixels) fail(pngPath + ": not a readable PNG (" + stbi_failure_reason() + ")");
  p.rgba.assign(pixels, pixels + static_cast<size_t>(p.width) * p.height * 4);
  stbi_image_free(pixels);
  if (p.width > kAtlasWidth - 2 * kExtrude - kGap) {
    fail(pngPath + ": " + std::to_string(p.width) + " px wide, more than the atlas holds");
  }
  p.border = readBorder(svgPath, p.width, p.height);
  return p;
}

// Gives clear pixels the colour of their visible neighbours (alpha stays 0),
// so that filtering across an edge blends towards the edge's own colour and
// not towards black.
void bleedColour(Picture& p) {
  const int w = p.width, h = p.height;
  std::vector<unsigned char> known(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < known.size(); ++i) known[i] = p.rgba[i * 4 + 3] > 0;
  for (int pass = 0; pass < 4; ++pass) {
    std::vector<unsigned char> next = known;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y) * w + x;
        if (known[i]) continue;
        int sum[3] = {0, 0, 0}, count = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const size_t n = static_cast<size_t>(ny) * w + nx;
            if (!known[n]) continue;
            for (int c = 0; c < 3; ++c) sum[c] += p.rgba[n * 4 + c];
            ++count;
          }
        }
        if (count == 0) continue;
        for (int c = 0; c < 3; ++c) p.rgba[i * 4 + c] = static_cast<unsigned char>(sum[c] / count);
        next[i] = 1;
      }
    }
    known.swap(next);
  }
}

int pack(std::vector<Picture>& pictures) {
  std::vector<stbrp_rect> rects(pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    rects[i].id = static_cast<int>(i);
    rects[i].w = pictures[i].width + 2 * kExtrude + kGap;
    rects[i].h = pictures[i].height + 2 * kExtrude + kGap;
  }
  std::vector<stbrp_node> nodes(kAtlasWidth);
  stbrp_context context;
  stbrp_init_target(&context, kAtlasWidth, kMaxHeight, nodes.data(), static_cast<int>(nodes.size()));
  if (!stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) {
    fail("the sprites do not fit in " + std::to_string(kAtlasWidth) + " x " + std::to_string(kMaxHeight) + " px");
  }
  int height = 0;
  for (const stbrp_rect& r : rects) {
    Picture& p = pictures[static_cast<size_t>(r.id)];
    p.x = r.x + kExtrude;
    p.y = r.y + kExtrude;
    height = std::max(height, r.y + r.h);
  }
  return (height + 3) / 4 * 4;
}

std::vector<unsigned char> compose(const std::vector<Picture>& pictures, int width, int height) {
  std::vector<unsigned char> atlas(static_cast<size_t>(width) * height * 4, 0);
  for (const Picture& p : pictures) {
    for (int y = -kExtrude; y < p.height + kExtrude; ++y) {
      for (int x = -kExtrude; x < p.width + kExtrude; ++x) {
        const int sx = std::clamp(x, 0, p.width - 1), sy = std::clamp(y, 0, p.height - 1);
        const unsigned char* from = &p.rgba[(static_cast<size_t>(sy) * p.width + sx) * 4];
        unsigned char* to = &atlas[(static_cast<size_t>(p.y + y) * width + p.x + x) * 4];
        std::copy(from, from + 4, to);
      }
    }
  }
  return atlas;
}

std::string indexJson(const std::vector<Picture>& pictures, int width, int height) {
  std::ostringstream out;
  out << "{\n  \"image\": \"atlas.png\",\n  \"size\": [" << width << ", " << height << "],\n  \"sprites\": {";
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Picture& p = pictures[i];
    out << (i ? ",\n" : "\n") << "    \"" << p.name << "\": {\"rect\": [" << p.x << ", " << p.y << ", " << p.width
        << ", " << p.height << "]";
    if (p.border) {
      const auto& b = *p.border;
      out << ", \"border\": [" << b[0] << ", " << b[1] << ", " << b[2] << ", " << b[3] << "]";
    }
    out << "}";
  }
  out << "\n  }\n}\n";
  return out.str();
}

// Written beside the target and renamed over it, so a reader never sees half a file.
void replaceFile(const fs::path& target, const std::function<bool(const std::string&)>& write) {
  const fs::path temporary = target.string() + ".new";
  if (!write(temporary.string())) fail(temporary.string() + ": cannot be written");
  std::error_code ec;
  fs::rename(temporary, target, ec);
  if (ec) fail(target.string() + ": cannot be replaced (" + ec.message() + ")");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || (argc - 2) % 2 != 0) {
    std::cerr << "usage: pack_sprites OUT_DIR SVG PNG [SVG PNG ...]\n";
    return 2;
  }
  try {
    const fs::path out = argv[1];
    std::vector<Picture> pictures;
    std::set<std::string> names;
    for (int i = 2; i + 1 < argc; i += 2) {
      Picture p = load(argv[i], argv[i + 1]);
      if (!names.insert(p.name).second) fail(p.svg + ": a second sprite named '" + p.name + "'");
      bleedColour(p);
      pictures.push_back(std::move(p));
    }
    std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) { return a.name < b.name; });
    const int height = pack(pictures);
    const std::vector<unsigned char> atlas = compose(pictures, kAtlasWidth, height);
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) fail(out.string() + ": cannot be made (" + ec.message() + ")");
    replaceFile(out / "atlas.png", [&](const std::string& path) {
      return stbi_write_png(path.c_str(), kAtlasWidth, height, 4, atlas.data(), kAtlasWidth * 4) != 0;
    });
    const std::string index = indexJson(pictures, kAtlasWidth, height);
    replaceFile(out / "atlas.json", [&](const std::string& path) {
      std::ofstream file(path, std::ios::binary);
      file << index;
      return static_cast<bool>(file.flush());
    });
    std::cout << "pack_sprites: " << pictures.size() << " sprites in " << (out / "atlas.png").string() << " ("
              << kAtlasWidth << " x " << height << " px)\n";
    return 0;
  } catch (const Failure& f) {
    std::cerr << "pack_sprites: " << f.message << "\n";
    return 1;
  }
}
