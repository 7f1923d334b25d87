#pragma once
// Shared assets by kind and name ("clip:horn", "material:busGlass"). Each
// module registers a loader for its kinds; loaded assets are cached.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace bl {

// Base of every shared asset.
struct Asset {
  virtual ~Asset() = default;
  std::string assetName;
};

class AssetLibrary {
 public:
  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const std::string& name, std::string& error)>;

  // T must derive from Asset and declare `static constexpr const char* kAssetKind`.
  template <class T>
  void registerKind(Loader<T> loader) {
    kinds_[T::kAssetKind] = {std::type_index(typeid(T)), [loader](const std::string& name, std::string& error) {
                               return std::static_pointer_cast<Asset>(loader(name, error));
                             }};
  }
  // Puts a ready-made asset in the cache (assets built in code).
  template <class T>
  void add(const std::string& name, std::shared_ptr<T> asset) {
    asset->assetName = name;
    cache_[{T::kAssetKind, name}] = std::move(asset);
  }

  template <class T>
  std::shared_ptr<T> get(const std::string& name, std::string* error = nullptr) {
    std::string message;
    std::shared_ptr<Asset> a = find(T::kAssetKind, name, typeid(T), message);
    if (!a && error) *error = message;
    return std::static_pointer_cast<T>(a);
  }
  bool hasKind(const std::string& kind) const { return kinds_.count(kind) > 0; }
  void clearCache() { cache_.clear(); }

 private:
  struct Kind {
    std::type_index type = std::type_index(typeid(void));
    std::function<std::shared_ptr<Asset>(const std::string&, std::string&)> load;
  };
  std::shared_ptr<Asset> find(const std::string& kind, const std::string& name, const std::type_info& type,
                              std::string& error);

  std::map<std::string, Kind> kinds_;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>> cache_;
};

}  // namespace bl
