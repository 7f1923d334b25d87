#include "platform/ui/sprite_library.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/render/image_file.h"
#include "platform/render/render_world.h"
#include "platform/storage/app_folders.h"

#ifndef BUSLINE_SPRITE_DIR
#define BUSLINE_SPRITE_DIR "sprites"
#endif

namespace bl {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kIndexFile = "atlas.json";

// Other names the game uses for a sprite.
const std::map<std::string, std::string>& aliases() {
  // Keys are the alternative names and values the names in the atlas. Only SpriteAtlas::get()
  // consults this map.
  static const std::map<std::string, std::string> names = {{"pedal", "pedalAccelerator"}};
  return names;
}

struct AtlasEntry {
  Rect rect;  // px of the image, from its top-left as the index gives it
  Vec4 border{0, 0, 0, 0};
};

// When the index gives no size, load() skips the comparison with the image's real size.
struct AtlasIndex {
  fs::path image;
  std::optional<PixelSize> size;
  std::map<std::string, AtlasEntry> sprites;
};

// Fails unless the array has exactly `count` numbers. On failure `out` may be partly written, so
// callers use it only after true.
bool readNumbers(const Json& j, float* out, size_t count) {
  if (!j.is_array() || j.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// The whole index, or nullopt with `error` set. An entry that is broken is
// left out and described in `entryErrors`.
std::optional<AtlasIndex> readIndex(const fs::path& folder, std::string& error,
                                    std::vector<std::string>* entryErrors = nullptr) {
  const fs::path path = folder / kIndexFile;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "no sprite atlas file '" + path.string() +
            "' (it is built from assets/sprites by the 'sprites' target)";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  Json j;
  try {
    j = Json::parse(text.str());
  } catch (const Json::exception& e) {
    error = "sprite atlas file '" + path.string() + "' is not valid JSON: " + e.what();
    return std::nullopt;
  }
  // The types are checked first because get<std::string>() below throws on anything but a string.
  if (!j.is_object() || !j.contains("image") || !j["image"].is_string() || !j.contains("sprites") ||
      !j["sprites"].is_object()) {
    error =
        "sprite atlas file '" + path.string() + "' needs \"image\" (a file name) and \"sprites\" (an object)";
    return std::nullopt;
  }
  AtlasIndex index;
  index.image = folder / j["image"].get<std::string>();
  if (j.contains("size")) {
    float size[2];
    // Kept to what an image may be, so that the sizes fit an int.
    constexpr float kMaxAtlasSide = 65536;
    if (!readNumbers(j["size"], size, 2) || !(size[0] >= 0 && size[0] <= kMaxAtlasSide) ||
        !(size[1] >= 0 && size[1] <= kMaxAtlasSide)) {
      error = "sprite atlas file '" + path.string() +
              "': \"size\" is [width, height], each 0 to 65536, got " + j["size"].dump();
      return std::nullopt;
    }
    // A fraction is cut off, so 512.7 counts as 512.
    index.size = PixelSize{static_cast<int>(size[0]), static_cast<int>(size[1])};
  }
  for (const auto& [name, entry] : j["sprites"].items()) {
    // The `name = name` capture makes a copy, since a lambda in C++17 cannot capture a structured
    // binding directly. The lambda only records the problem; the caller still has to skip the
    // entry.
    auto bad = [&, name = name](const std::string& problem) {
      if (entryErrors)
        entryErrors->push_back("sprite atlas file '" + path.string() + "', sprite '" + name +
                               "': " + problem);
    };
    AtlasEntry e;
    float r[4];
    // The size tests come last because r holds numbers only once readNumbers() has succeeded.
    if (!entry.is_object() || !entry.contains("rect") || !readNumbers(entry["rect"], r, 4) || r[2] <= 0 ||
        r[3] <= 0) {
      bad("needs \"rect\": [x, y, width, height] with a size above 0");
      continue;
    }
    e.rect = {r[0], r[1], r[2], r[3]};
    if (entry.contains("border")) {
      float b[4];
      // Opposite borders may meet but not overlap: in a rect 20 px wide, left 12 with right 8
      // passes and left 12 with right 9 is refused.
      if (!readNumbers(entry["border"], b, 4) || b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 ||
          b[0] + b[2] > r[2] || b[1] + b[3] > r[3]) {
        bad("\"border\" is [left, bottom, right, top], each 0 or more and together inside the rect, got " +
            entry["border"].dump());
        continue;
      }
      e.border = {b[0], b[1], b[2], b[3]};
    }
    index.sprites[name] = e;
  }
  return index;
}

// The UI sprites, read from the atlas the first time any is asked for.
class SpriteAtlas {
 public:
  SpriteAtlas(Engine& engine, std::string folder) : engine_(engine), folder_(std::move(folder)) {}

  // nullptr when the atlas has no sprite of that name.
  std::shared_ptr<Sprite> get(const std::string& name) {
    load();
    // texture_ is set only at the end of a full load, so past this point index_ is known to hold a
    // value.
    if (!texture_) return nullptr;
    auto alias = aliases().find(name);
    // An alias wins over an entry of the same name: "pedal" is looked up as "pedalAccelerator".
    auto it = index_->sprites.find(alias == aliases().end() ? name : alias->second);
    if (it == index_->sprites.end()) return nullptr;
    const AtlasEntry& e = it->second;
    // Each call makes a new Sprite over the shared texture. In an image 256 px high, an entry at y
    // 10 with height 30 starts 256 - 10 - 30 = 216 px from the bottom.
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture_;
    // The index counts rows from the top; textures from the bottom.
    sprite->rect = {e.rect.x, static_cast<float>(texture_->height()) - e.rect.y - e.rect.height, e.rect.width,
                    e.rect.height};
    sprite->border = e.border;
    return sprite;
  }

  // True when the atlas could not be read; its error is in the log.
  bool broken() {
    // Loading here makes the answer right even when no sprite has been asked for yet.
    load();
    return !texture_;
  }

  // A plain white sprite, what every sprite shows while the atlas is broken.
  std::shared_ptr<Sprite> white() {
    // The texture is made on first need and then shared by all white sprites.
    if (!white_) {
      white_ = Texture::create(8, 8);
      white_->fill({255, 255, 255, 255});
      white_->wrap = TextureWrap::Clamp;
    }
    return Sprite::fromTexture(white_);
  }

  std::string indexPath() const { return (fs::path(folder_) / kIndexFile).string(); }

 private:
  void load() {
    if (loaded_) return;
    // Set before any reading, so a failed load is neither tried nor logged again.
    loaded_ = true;
    std::string error;
    std::vector<std::string> entryErrors;
    index_ = readIndex(folder_, error, &entryErrors);
    // Broken entries are logged but do not stop the load; the other sprites stay usable.
    for (const std::string& e : entryErrors) engine_.log().error(e);
    if (!index_) {
      engine_.log().error(error + "; sprites show as plain white");
      return;
    }
    std::shared_ptr<Texture> texture = loadImageFile(index_->image.string(), error);
    if (!texture) {
      engine_.log().error("sprite atlas image '" + index_->image.string() + "': " + error +
                          "; sprites show as plain white");
      return;
    }
    const PixelSize actual = texture->size();
    // With another image size the index's rectangles would cut out the wrong pixels, so the whole
    // atlas is refused rather than single entries.
    if (index_->size && (index_->size->width != actual.width || index_->size->height != actual.height)) {
      engine_.log().error("sprite atlas image '" + index_->image.string() + "' is " +
                          std::to_string(actual.width) + " x " + std::to_string(actual.height) +
                          " px but its index says " + std::to_string(index_->size->width) + " x " +
                          std::to_string(index_->size->height) +
                          " (rebuild the 'sprites' target); sprites show as plain white");
      return;
    }
    // erase() returns the next entry, so the iterator is advanced only when nothing was erased. A
    // dropped name can still be found as a texture.
    for (auto it = index_->sprites.begin(); it != index_->sprites.end();) {
      const Rect& r = it->second.rect;
      if (r.x < 0 || r.y < 0 || r.x + r.width > actual.width || r.y + r.height > actual.height) {
        engine_.log().error("sprite atlas file '" + indexPath() + "', sprite '" + it->first +
                            "': its rect is not inside the " + std::to_string(actual.width) + " x " +
                            std::to_string(actual.height) + " px image");
        it = index_->sprites.erase(it);
      } else {
        ++it;
      }
    }
    texture->wrap = TextureWrap::Clamp;
    texture->filter = TextureFilter::Bilinear;
    // Where nothing draws, the atlas's pixels are read again from its file only if asked for.
    const RenderWorld* world = RenderWorld::find(engine_);
    if (!world || !world->rendering()) texture->releasePixels();
    // Assigned last, because a non-null texture_ tells get() and broken() that all checks passed.
    texture_ = std::move(texture);
  }

  Engine& engine_;
  std::string folder_;
  bool loaded_ = false;
  std::optional<AtlasIndex> index_;
  std::shared_ptr<Texture> texture_;
  std::shared_ptr<Texture> white_;
};

}  // namespace

std::string spriteAtlasFolder() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("BUSLINE_SPRITES"); env && *env) return env;
  const fs::path beside = executableFolder();
  std::error_code ec;
  // The folder counts only if it holds the index file. The error_code overload makes a failed
  // check read as "not there" instead of throwing.
  if (!beside.empty() && fs::exists(beside / "sprites" / kIndexFile, ec))
    return (beside / "sprites").string();
  return BUSLINE_SPRITE_DIR;
}

// Reads the index afresh without loading the image, so it works without an engine. Names come out
// sorted, without aliases, and include entries that load() would drop for lying outside the image.
// Read errors are discarded.
std::vector<std::string> builtinSpriteNames() {
  std::string error;
  std::vector<std::string> names;
  if (std::optional<AtlasIndex> index = readIndex(spriteAtlasFolder(), error)) {
    for (const auto& [name, entry] : index->sprites) names.push_back(name);
  }
  return names;
}

void registerSpriteKind(Engine& engine) {
  registerSpriteKind(engine, spriteAtlasFolder());
}

void registerSpriteKind(Engine& engine, const std::string& atlasFolder) {
  // The loader's copy of this pointer keeps the atlas alive as long as the loader exists. The
  // engine is held by reference and must outlive it.
  auto atlas = std::make_shared<SpriteAtlas>(engine, atlasFolder);
  engine.assets().registerKind<Sprite>([atlas, &engine](const std::string& name, std::string& error) {
    if (std::shared_ptr<Sprite> sprite = atlas->get(name)) return sprite;
    // Kept apart from `error`, which is written only when every fallback has failed.
    std::string textureError;
    std::shared_ptr<Texture> texture = engine.assets().get<Texture>(name, &textureError);
    if (texture) return Sprite::fromTexture(texture);
    // The broken atlas was reported once when it was read.
    if (atlas->broken()) return atlas->white();
    error = "no sprite '" + name + "': it is not in the sprite atlas '" + atlas->indexPath() + "', and " +
            textureError;
    return std::shared_ptr<Sprite>();
  });
}

}  // namespace bl
