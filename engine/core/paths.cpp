/*
 * Holds one assets root, chosen on first use and replaceable later, and resolves asset names
 * against it.
 */
#include "engine/core/paths.h"

#include <cstdlib>

namespace engine::Paths {
namespace {
std::string& Root() {
  static std::string root = [] {
    // A variable that is set but empty counts as unset. Later changes to the environment have no
    // effect.
    if (const char* env = std::getenv("SCRIVLET_ASSETS"); env && *env) return std::string(env);
#ifdef SCRIVLET_SOURCE_DIR
    return std::string(SCRIVLET_SOURCE_DIR) + "/assets";
#else
    return std::string("assets");
#endif
  }();
  return root;
}
}  // namespace

const std::string& AssetsRoot() { return Root(); }
void SetAssetsRoot(std::string root) { Root() = std::move(root); }
std::string Asset(const std::string& relative) {
  if (!relative.empty() && relative[0] == '/') return relative;
  return Root() + "/" + relative;
}
}  // namespace engine::Paths
