#pragma once
// Where the game's files are: the authored assets (read-only) and the user's data.
#include <string>

namespace engine::Paths {
// The assets folder: $SCRIVLET_ASSETS, else the source tree's assets/ of this build.
const std::string& AssetsRoot();
void SetAssetsRoot(std::string root);
// AssetsRoot() + "/" + relative (an absolute path is returned as it is).
std::string Asset(const std::string& relative);
}  // namespace engine::Paths
