#pragma once
// The game's two players (music and effects) and its feedback sounds. Persistent: the
// first one lives for the process, a later duplicate destroys itself.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/component.h"

namespace scrivlet {

class AudioSources : public engine::Component {
 public:
  static inline AudioSources* instance = nullptr;

  engine::Ref<engine::AudioSource> musicSource;
  engine::Ref<engine::AudioSource> sfxSource;
  engine::Asset<engine::AudioClip> backgroundMusic, buttonClickSFX, bubbleSFX, lockedSFX, starSFX, dropStarSFX;
  std::vector<engine::Asset<engine::AudioClip>> correctSFXvoice, playCompletedSFXvoice, wrongSFXvoice;

  template <class V>
  void Fields(V& v) {
    v("musicSource", musicSource);
    v("sfxSource", sfxSource);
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
  void OnDestroy() override;
  // Plays an effect; `stopPrevious` cuts off what the effects player was saying.
  void PlaySFXClip(const engine::Asset<engine::AudioClip>& clip, bool stopPrevious);
  void PlayCorrectSFX() { PlayRandom(correctSFXvoice); }
  void PlayWrongSFX() { PlayRandom(wrongSFXvoice); }
  void PlayCompletedSFX() { PlayRandom(playCompletedSFXvoice); }
  void PlayLockedSFX() { PlaySFXClip(lockedSFX, false); }
  void PlayButtonClickSFX() { PlaySFXClip(buttonClickSFX, false); }
  void PlayDropStarSFX() { PlaySFXClip(dropStarSFX, false); }

 private:
  void PlayRandom(const std::vector<engine::Asset<engine::AudioClip>>& clips);
};

}  // namespace scrivlet
