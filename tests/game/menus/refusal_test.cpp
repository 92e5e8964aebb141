// A tap that can't do what the child asked still answers, with the locked sound and a
// short shake of what was tapped: a card of an activity still to come, a locked album
// card, Next onto a locked letter.
#include <cmath>
#include <functional>

#include "engine/audio/audio.h"
#include "game/core/audio_sources.h"
#include "game/menus/canvas_changer.h"
#include "game/menus/load_album_content.h"
#include "game/menus/refusal_shake.h"
#include "game/menus/scroll_snap_local.h"
#include "menus_test_support.h"

using namespace menustest;
using namespace scrivlet;

namespace {

class Refusal : public EngineTest {
 protected:
  // Only the locked sound can sound: every other effect is silenced.
  static void OnlyLockedSoundAudible() {
    ASSERT_NE(AudioSources::instance, nullptr);
    AudioSources::instance->buttonClickSFX = {};
    AudioSources::instance->SFXAudioSource()->Stop();
  }
  static int Sounding() { return AudioSources::instance->SFXAudioSource()->playingOneShots(); }
  static float Tilt(const SceneObject* o) { return std::abs(o->transform()->localEulerAngles().z); }

  // Taps `what`, and checks that it answered and came back to rest where it was.
  void ExpectRefused(SceneObject* tapped, SceneObject* shaken, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_NE(tapped, nullptr);
    ASSERT_NE(shaken, nullptr);
    OnlyLockedSoundAudible();
    Vec3 rest = shaken->transform()->localPosition();
    Input::Feed::TouchDown(kFinger, ScreenOf(tapped));
    Frames(1);
    Input::Feed::TouchUp(kFinger, ScreenOf(tapped));
    Frames(1);
    EXPECT_EQ(Sounding(), 1) << "the locked sound";
    float most = Tilt(shaken);
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      most = std::max(most, Tilt(shaken));
    }
    EXPECT_GT(most, 3.0f) << "a visible shake";
    EXPECT_LT(Tilt(shaken), 0.01f) << "back at rest";
    EXPECT_EQ(shaken->transform()->localPosition(), rest);
  }
};

TEST_F(Refusal, CardsOfActivitiesStillToComeAnswer) {
  ASSERT_TRUE(SceneManager::LoadScene("Main"));
  Run(0.6f);
  auto* changer = At("UI")->GetComponent<CanvasChanger>();
  const std::pair<CanvasGroup*, const char*> cards[] = {
      {changer->canvasTracingWord.Get(), "Canvas/TracingWordCategories/Sentences"},
      {changer->canvasTracingWord.Get(), "Canvas/TracingWordCategories/CustomWord"},
      {changer->canvasFollowTheLineCategory.Get(), "Canvas/FollowTheLineCategories/Animals"},
      {changer->canvasLetterConnectCategory.Get(), "Canvas/LetterConnectCategories/Food"},
      {changer->canvasMatchItCategory.Get(), "Canvas/MatchItCategories/Colours"},
  };
  for (auto [panel, path] : cards) {
    changer->ActivateOnly(panel, false);
    Run(0.6f);
    ExpectRefused(At(path), At(path), path);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
  }
}

TEST_F(Refusal, ALockedAlbumCardAnswersAndOpensNothing) {
  ASSERT_TRUE(SelectTracingItem("Uppercase:0"));
  ASSERT_TRUE(SceneManager::LoadScene("Game"));  // the catalogues come with the level
  Run(0.5f);
  ASSERT_TRUE(SceneManager::LoadScene("Album"));
  Run(1.0f);
  auto* carousel = LoadAlbumContent::instance->scrollSnapLocal.Get();
  carousel->ScrollToItem(1);  // B: locked on a fresh start
  Run(1.0f);
  SceneObject* card = carousel->NearestItem()->gameObject();
  ExpectRefused(card->Find("Button"), card, "the B card");
  Run(1.0f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Album");
}

TEST_F(Refusal, NextOntoALockedLetterShakesTheArrow) {
  ASSERT_TRUE(SelectTracingItem("Uppercase:0"));
  ASSERT_TRUE(SceneManager::LoadScene("Game"));
  Run(1.0f);
  ExpectRefused(At("Canvas/NextButton"), At("Canvas/NextButton"), "Next on A");
  EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 0);
}

}  // namespace
