#include "game/menus/scene_loader.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace scrivlet {

using namespace engine;

namespace {

// Alpha steps add up in float: compare with a little slack so a fade is exactly ten steps.
constexpr float kAlphaSlack = 1e-4f;

// Puts the overlay away when a scene change is abandoned before its load (its owner was
// switched off or destroyed mid-fade), so the screen is never left covered and blocked.
struct AbandonGuard {
  Ref<SceneLoader> loader;
  bool armed = true;
  ~AbandonGuard() {
    if (!armed || !loader) return;
    loader->changing = false;
    if (CanvasGroup* group = loader->canvasGroup.Get()) {
      group->alpha = 0;
      group->blocksRaycasts = false;
    }
    loader->gameObject()->SetActive(false);
  }
};

Routine LoadSceneRoutine(Ref<SceneLoader> loader, std::string sceneName) {
  if (!loader) co_return;
  AbandonGuard guard{loader};
  loader->changing = true;
  loader->gameObject()->SetActive(true);
  co_await Wait::NextFrame();
  if (!loader) co_return;
  if (sceneName.empty()) {
    // Nothing to load: the overlay stays up, transparent and letting touches through.
    guard.armed = false;
    loader->changing = false;
    co_return;
  }
  if (CanvasGroup* group = loader->canvasGroup.Get()) {
    group->alpha = 0;
    co_await loader->CanvasFade(FadeType::FADE_IN);
    if (!loader) co_return;
  }
  if (SceneObject* image = loader->loadingImage.Get()) image->SetActive(true);
  guard.armed = !SceneManager::LoadScene(sceneName);
}

Routine CanvasFadeRoutine(Ref<SceneLoader> loader, FadeType fadeType) {
  if (!loader || !loader->canvasGroup) co_return;
  Ref<CanvasGroup> group = loader->canvasGroup;
  group->blocksRaycasts = true;
  if (fadeType == FadeType::FADE_IN) {
    while (group && group->alpha < 1 - kAlphaSlack) {
      co_await Wait::Realtime(SceneLoader::kFadeStepSeconds);
      if (!group) co_return;
      group->alpha = std::min(1.0f, group->alpha + SceneLoader::kFadeStep);
    }
    if (group) group->alpha = 1;
  } else {
    while (group && group->alpha > kAlphaSlack) {
      co_await Wait::Realtime(SceneLoader::kFadeStepSeconds);
      if (!group) co_return;
      group->alpha = std::max(0.0f, group->alpha - SceneLoader::kFadeStep);
    }
    if (group) group->alpha = 0;
  }
  if (!group) co_return;
  group->blocksRaycasts = false;
  if (fadeType == FadeType::FADE_OUT && loader) {
    if (SceneObject* image = loader->loadingImage.Get()) image->SetActive(false);
    loader->changing = false;
    loader->gameObject()->SetActive(false);
  }
}

}  // namespace

void SceneLoader::Awake() {
  if (instance && instance != this && !instance->IsDestroying()) {
    SceneObject::Destroy(gameObject());
    return;
  }
  instance = this;
  registered_ = true;
  if (!gameObject()->parent()) SceneManager::DontDestroyOnLoad(gameObject());
  if (!canvasGroup) canvasGroup = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
  if (CanvasGroup* group = canvasGroup.Get()) {
    group->alpha = 0;
    group->blocksRaycasts = false;
  }
  Ref<SceneLoader> self(this);
  loadedListener_ = SceneManager::OnSceneLoaded([self](Scene&) {
    if (self) self->OnSceneLoaded();
  });
  // Idle: the overlay stays off until a scene change needs it.
  if (SceneObject* image = loadingImage.Get()) image->SetActive(false);
  gameObject()->SetActive(false);
}

void SceneLoader::OnDestroy() {
  if (!registered_) return;
  SceneManager::RemoveSceneLoaded(loadedListener_);
  if (instance == this) instance = nullptr;
}

Routine SceneLoader::LoadScene(std::string sceneName) {
  return LoadSceneRoutine(Ref<SceneLoader>(this), std::move(sceneName));
}

Routine SceneLoader::CanvasFade(FadeType fadeType) { return CanvasFadeRoutine(Ref<SceneLoader>(this), fadeType); }

void SceneLoader::OnSceneLoaded() {
  CanvasGroup* group = canvasGroup.Get();
  if (!group) return;
  group->alpha = 1;
  // A scene loaded without the loader (the logo's direct hand-over) has no overlay up.
  if (!gameObject()->activeInHierarchy()) {
    group->alpha = 0;
    changing = false;
    return;
  }
  StopAllRoutines();
  StartRoutine(CanvasFade(FadeType::FADE_OUT));
}

void SceneLoader::Load(Component* owner, const std::string& sceneName) {
  if (!sceneName.empty() && !SceneManager::SceneExists(sceneName)) {
    Log::Warning("Scene '" + sceneName + "' isn't there yet; staying on this screen");
    return;
  }
  SceneLoader* loader = instance && !instance->IsDestroying() ? instance : nullptr;
  if (!loader) {
    if (!sceneName.empty()) SceneManager::LoadScene(sceneName);
    return;
  }
  if (loader->changing) {
    Log::Info("A scene change is under way; '" + sceneName + "' is ignored");
    return;
  }
  if (!owner || !owner->gameObject()->activeInHierarchy()) {
    loader->gameObject()->SetActive(true);
    owner = loader;
  }
  owner->StartRoutine(loader->LoadScene(sceneName));
}

}  // namespace scrivlet
