/*
 * Answers from the cache when it can; otherwise it runs the loader registered for the kind and
 * caches the result, so later requests share one object. Failures are not cached, so the next
 * request tries the loader again.
 */
#include "platform/core/asset_library.h"

namespace bl {

std::shared_ptr<Asset> AssetLibrary::find(const std::string& kind, const std::string& name,
                                          const std::type_info& type, std::string& error) {
  auto cached = cache_.find({kind, name});
  if (cached != cache_.end()) return cached->second;
  auto k = kinds_.find(kind);
  if (k == kinds_.end()) {
    error = "unknown asset kind '" + kind + "' (asset '" + name + "')";
    return nullptr;
  }
  // get casts without a check, so a kind registered for another type is refused here.
  if (k->second.type != std::type_index(type)) {
    error = "asset kind '" + kind + "' does not hold the type asked for (asset '" + name + "')";
    return nullptr;
  }
  std::string loadError;
  std::shared_ptr<Asset> asset = k->second.load(name, loadError);
  if (!asset) {
    error = "asset '" + kind + ":" + name + "' not found" + (loadError.empty() ? "" : ": " + loadError);
    return nullptr;
  }
  asset->assetName = name;
  cache_[{kind, name}] = asset;
  return asset;
}

}  // namespace bl
