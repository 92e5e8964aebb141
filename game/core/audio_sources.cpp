/*
 * Plays music and sound effects through one shared instance. Awake claims the instance, gathers
 * the object's AudioSource components and sets their saved volumes; the play methods then use the
 * first two sources by position. Random clips are picked with a generator shared by the whole
 * process.
 */
#include "game/core/audio_sources.h"

#include <random>

#include "engine/scene/scene.h"
#include "game/core/data_manager.h"

namespace scrivlet {

using namespace engine;

namespace {
std::mt19937& Rng() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}
}  // namespace

void AudioSources::Awake() {
  // A duplicate destroys its whole object, not just this component, and returns before touching
  // instance.
  if (instance && instance != this && !instance->IsDestroying()) {
    SceneObject::Destroy(gameObject());
    return;
  }
  instance = this;
  registered_ = true;
  audioSources.clear();
  for (AudioSource* s : gameObject()->GetComponents<AudioSource>()) audioSources.emplace_back(s);
  SetUpVolumeValues();
  if (!gameObject()->parent()) SceneManager::DontDestroyOnLoad(gameObject());
}

void AudioSources::OnDestroy() {
  if (registered_ && instance == this) instance = nullptr;
}

// Component order decides the role: the first AudioSource plays music and the second plays
// effects; the result is null when there are too few.
AudioSource* AudioSources::MusicAudioSource() const { return audioSources.size() > 0 ? audioSources[0].Get() : nullptr; }
AudioSource* AudioSources::SFXAudioSource() const { return audioSources.size() > 1 ? audioSources[1].Get() : nullptr; }

void AudioSources::SetUpVolumeValues() {
  if (AudioSource* music = MusicAudioSource()) music->SetVolume(DataManager::LoadMusicVolume());
  if (AudioSource* sfx = SFXAudioSource()) sfx->SetVolume(DataManager::LoadSFXVolume());
}

void AudioSources::PlayBackgroundMusic() {
  AudioSource* music = MusicAudioSource();
  if (!music || !backgroundMusic) return;
  music->clip = backgroundMusic;
  music->Play();
}

void AudioSources::PlaySFXClip(const Asset<AudioClip>& clip, bool stopCurrentClip) {
  AudioSource* sfx = SFXAudioSource();
  if (!clip || !sfx) return;
  if (stopCurrentClip) sfx->Stop();
  sfx->PlayOneShot(clip);
}

size_t AudioSources::PickIndex(size_t count) {
  // With a count of 0, count - 1 would wrap to the largest size_t.
  if (count == 0) return 0;
  std::uniform_int_distribution<size_t> pick(0, count - 1);
  return pick(Rng());
}

// A fixed seed makes the picks that follow repeatable.
void AudioSources::SeedRandom(uint32_t seed) { Rng().seed(seed); }

void AudioSources::PlayRandom(const std::vector<Asset<AudioClip>>& clips, bool stopCurrentClip) {
  if (clips.empty()) return;
  PlaySFXClip(clips[PickIndex(clips.size())], stopCurrentClip);
}

}  // namespace scrivlet
