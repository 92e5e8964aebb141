#pragma once
// A reference to a loaded asset (sprite, audio clip, font ...), as authored by path under
// assets/. The scene layer knows nothing of what the asset is: the module that owns the
// kind registers a loader for it.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

template <class T>
struct AssetLoader {
  // Returns null (after logging why) when the asset can't be loaded.
  static inline std::function<std::shared_ptr<T>(const std::string& path)> load;
  static inline const char* kindName = "asset";
};

template <class T>
class Asset {
 public:
  Asset() = default;
  explicit Asset(std::shared_ptr<T> value, std::string path = {})
      : path_(std::move(path)), value_(std::move(value)) {}

  // Loads through the registered loader, sharing one copy per path.
  static Asset Load(const std::string& path) {
    auto& cache = Cache();
    auto it = cache.find(path);
    if (it != cache.end()) {
      if (auto alive = it->second.lock()) return Asset(alive, path);
    }
    std::shared_ptr<T> v = AssetLoader<T>::load ? AssetLoader<T>::load(path) : nullptr;
    if (v) cache[path] = v;
    return Asset(v, path);
  }

  const std::string& path() const { return path_; }
  T* get() const { return value_.get(); }
  T* operator->() const { return value_.get(); }
  explicit operator bool() const { return value_ != nullptr; }
  const std::shared_ptr<T>& shared() const { return value_; }
  bool operator==(const Asset& o) const { return value_ == o.value_; }

 private:
  static std::unordered_map<std::string, std::weak_ptr<T>>& Cache() {
    static std::unordered_map<std::string, std::weak_ptr<T>> cache;
    return cache;
  }
  std::string path_;
  std::shared_ptr<T> value_;
};

}  // namespace engine
