/*
 * Loads the scene named in nextSceneName, and does nothing while that name is empty.
 */
#include "game/menus/logo.h"

#include "engine/scene/scene.h"

namespace scrivlet {

void Logo::LoadScene() {
  if (!nextSceneName.empty()) engine::SceneManager::LoadScene(nextSceneName);
}

}  // namespace scrivlet
