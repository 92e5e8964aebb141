/*
 * Sets up the one lasting audio object, starts its looping music and plays effects; a missing clip
 * or player is passed over in silence.
 */
#include "game/menus/audio_sources.h"

#include <random>

#include "engine/scene/scene.h"

namespace scrivlet {

using namespace engine;

void AudioSources::Awake() {
  if (instance && instance != this) {
    SceneObject::Destroy(gameObject());
    return;
  }
  instance = this;
  if (!gameObject()->parent()) SceneManager::DontDestroyOnLoad(gameObject());
  if (musicSource && backgroundMusic) {
    musicSource->clip = backgroundMusic;
    musicSource->loop = true;
    musicSource->Play();
  }
}

void AudioSources::OnDestroy() {
  // A duplicate on its way out must not clear the pointer to the first.
  if (instance == this) instance = nullptr;
}

void AudioSources::PlaySFXClip(const Asset<AudioClip>& clip, bool stopPrevious) {
  if (!clip || !sfxSource) return;
  if (stopPrevious) sfxSource->Stop();
  sfxSource->PlayOneShot(clip);
}

void AudioSources::PlayRandom(const std::vector<Asset<AudioClip>>& clips) {
  if (clips.empty()) return;
  static std::mt19937 rng{std::random_device{}()};
  // Both bounds are included, hence size() - 1; the empty list is turned away above, as 0 - 1
  // would wrap.
  std::uniform_int_distribution<size_t> pick(0, clips.size() - 1);
  PlaySFXClip(clips[pick(rng)], true);
}

}  // namespace scrivlet
