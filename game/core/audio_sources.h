#pragma once
// The game's sounds: two players on this object (the first plays the music, the second
// the effects), the stored volumes applied to them, and one operation per game sound.
// Persistent: the first one lives for the process, a later duplicate destroys itself.
#include <cstdint>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/component.h"

namespace scrivlet {

class AudioSources : public engine::Component {
 public:
  static inline AudioSources* instance = nullptr;

  std::vector<engine::Ref<engine::AudioSource>> audioSources;  // collected on creation
  engine::Asset<engine::AudioClip> backgroundMusic, buttonClickSFX, bubbleSFX, lockedSFX, starSFX, dropStarSFX;
  std::vector<engine::Asset<engine::AudioClip>> correctSFXvoice, playCompletedSFXvoice, wrongSFXvoice;

  template <class V>
  void Fields(V& v) {
    v("backgroundMusic", backgroundMusic);
    v("buttonClickSFX", buttonClickSFX);
    v("bubbleSFX", bubbleSFX);
    v("lockedSFX", lockedSFX);
    v("starSFX", starSFX);
    v("dropStarSFX", dropStarSFX);
    v("correctSFXvoice", correctSFXvoice);
    v("playCompletedSFXvoice", playCompletedSFXvoice);
    v("wrongSFXvoice", wrongSFXvoice);
  }

  void Awake() override;
  void Start() override { PlayBackgroundMusic(); }
  void OnDestroy() override;

  void SetUpVolumeValues();
  void PlayBackgroundMusic();
  // Player 0 and player 1; null when the object has fewer players.
  engine::AudioSource* MusicAudioSource() const;
  engine::AudioSource* SFXAudioSource() const;

  // Plays `clip` once on the effects player, over any effect still sounding; with
  // `stopCurrentClip` whatever the player was playing is cut off first.
  void PlaySFXClip(const engine::Asset<engine::AudioClip>& clip, bool stopCurrentClip);
  void PlayButtonClickSFX() { PlaySFXClip(buttonClickSFX, false); }
  void PlayBubbleSFX() { PlaySFXClip(bubbleSFX, false); }
  void PlayLockedSFX() { PlaySFXClip(lockedSFX, false); }
  void PlayStarSFX() { PlaySFXClip(starSFX, false); }
  void PlayDropStarSFX() { PlaySFXClip(dropStarSFX, false); }
  // Spoken praise and completion overlap what is sounding; a try-again voice cuts it off.
  void PlayCompletedSFX() { PlayRandom(playCompletedSFXvoice, false); }
  void PlayCorrectSFX() { PlayRandom(correctSFXvoice, false); }
  void PlayWrongSFX() { PlayRandom(wrongSFXvoice, true); }

  // Index of the clip PlayRandom would take from a list of `count` (uniform).
  static size_t PickIndex(size_t count);
  static void SeedRandom(uint32_t seed);

 private:
  void PlayRandom(const std::vector<engine::Asset<engine::AudioClip>>& clips, bool stopCurrentClip);
  bool registered_ = false;
};

}  // namespace scrivlet
