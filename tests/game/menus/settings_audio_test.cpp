// The sound manager and the settings screen on the real Settings scene: stored volumes and
// their defaults, the sliders and toggles, the reset of all progress, and which sounds cut
// off the one before.
#include "engine/storage/preference_store.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/core/audio_sources.h"
#include "game/core/data_manager.h"
#include "game/core/dialog.h"
#include "game/menus/settings.h"
#include "tests/game/menus/menus_test_support.h"

namespace menustest {
namespace {

using namespace scrivlet;

// Checks that three places agree after each action on the screen: the widgets held by Settings,
// the players held by AudioSources and the values stored through DataManager. OpenSettings comes
// before any use of the settings pointer or the players, since it loads the scene that provides
// them. Tests that need catalogues add them first, so they already exist when the screen opens.
// The last test only draws random indices and needs no engine.
class SettingsAudio : public EngineTest {
 protected:
  void OpenSettings() {
    ASSERT_TRUE(SceneManager::LoadScene("Settings"));
    Frames(2);
    ASSERT_NE(AudioSources::instance, nullptr);
    settings = SceneManager::FindObjectOfType<Settings>();
    ASSERT_NE(settings, nullptr);
  }
  static AudioSource* Music() { return AudioSources::instance->MusicAudioSource(); }
  static AudioSource* Effects() { return AudioSources::instance->SFXAudioSource(); }
  // A screen point just past the left or right end of a slider's handle range (still on
  // its track), where the value is 0 or 1.
  static Vec2 SliderEnd(const char* slider, bool right) {
    auto corners = At(std::string("Canvas/Panel/") + slider + "/HandleArea")->rectTransform()->GetWorldCorners();
    // Corners 2 and 3 bound the right edge and 0 and 1 the left, so each average is the middle of
    // that edge. Going 6 pixels further out makes the value exactly 0 or 1 instead of nearly so.
    Vec3 w = right ? (corners[2] + corners[3]) * 0.5f : (corners[0] + corners[1]) * 0.5f;
    return Vec2(Camera::main()->WorldToScreenPoint(w)) + Vec2(right ? 6 : -6, 0);
  }
  Settings* settings = nullptr;
};

TEST_F(SettingsAudio, AFirstStartPlaysMusicAtTheDefaultsAndTheScreenShowsThem) {
  OpenSettings();
  ASSERT_NE(Music(), nullptr);
  ASSERT_NE(Effects(), nullptr);
  EXPECT_FLOAT_EQ(Music()->volume, 0.4f);
  EXPECT_FLOAT_EQ(Effects()->volume, 1.0f);
  EXPECT_TRUE(Music()->isPlaying());
  EXPECT_TRUE(Music()->loop);
  EXPECT_FLOAT_EQ(settings->musicSlider->value(), 0.4f);
  EXPECT_FLOAT_EQ(settings->sfxSlider->value(), 1.0f);
  EXPECT_TRUE(settings->lineToggle->isOn);
  EXPECT_FALSE(settings->fillToggle->isOn);
  EXPECT_EQ(settings->tracingMode, TracingMode::LINE);
}

TEST_F(SettingsAudio, SlidersApplyAndStoreTheVolumesAtOnceAndARestartKeepsThem) {
  OpenSettings();
  Tap(SliderEnd("MusicSlider", false));
  EXPECT_FLOAT_EQ(settings->musicSlider->value(), 0.0f);
  EXPECT_FLOAT_EQ(Music()->volume, 0.0f) << "silent at once";
  EXPECT_FLOAT_EQ(DataManager::LoadMusicVolume(), 0.0f);
  // The effects volume starts at 1, so a tap on the right end alone would prove nothing. Going to
  // 0 first makes the return to 1 a real change.
  Tap(SliderEnd("SFXSlider", false));
  Tap(SliderEnd("SFXSlider", true));
  EXPECT_FLOAT_EQ(Effects()->volume, 1.0f);

  // A restart: the engine goes down (the store flushes on the way) and comes up again.
  ASSERT_TRUE(Start());
  // The settings pointer belonged to the engine that went down, so it has to be fetched again
  // before the checks below use it.
  OpenSettings();
  EXPECT_FLOAT_EQ(Music()->volume, 0.0f);
  EXPECT_FLOAT_EQ(settings->musicSlider->value(), 0.0f);
  EXPECT_FLOAT_EQ(Effects()->volume, 1.0f);
}

TEST_F(SettingsAudio, TheFillToggleStoresFillAndSwitchesEveryCatalogue) {
  // With two catalogues, a toggle that switched only one of them would be caught.
  ShapesManager* upper = AddCatalogue("UppercaseShapesManager", "Uppercase", 2);
  ShapesManager* numbers = AddCatalogue("NumbersShapesManager", "Number", 2);
  OpenSettings();
  ASSERT_EQ(upper->tracingMode, TracingMode::LINE);
  Tap("Canvas/Panel/TracingMode/Fill");
  Frames(1);
  EXPECT_TRUE(settings->fillToggle->isOn);
  EXPECT_FALSE(settings->lineToggle->isOn);
  // The stored number is 0 for fill and 1 for line.
  EXPECT_EQ(DataManager::GetTracingModeValue(), 0);
  EXPECT_EQ(upper->tracingMode, TracingMode::FILL);
  EXPECT_EQ(numbers->tracingMode, TracingMode::FILL);
  Tap("Canvas/Panel/TracingMode/Line");
  Frames(1);
  EXPECT_EQ(DataManager::GetTracingModeValue(), 1);
  EXPECT_EQ(numbers->tracingMode, TracingMode::LINE);
}

TEST_F(SettingsAudio, ResettingProgressAsksFirstThenForgetsEverythingStoredAndInMemory) {
  ShapesManager* upper = AddCatalogue("UppercaseShapesManager", "Uppercase", 3);
  // Progress lives twice, in the store and in the catalogue's fields, and writing one here doesn't
  // fill in the other. Both are set so that a reset which cleared only one would fail.
  DataManager::SaveShapeStars(0, StarsNumber::THREE, "Uppercase");
  upper->shapes[0].starsNumber = StarsNumber::THREE;
  upper->shapes[1].isLocked = false;
  upper->collectedStars = 3;
  GameModeManager::tracingInfiniteMode = true;
  DataManager::SaveTracingInfiniteStatus(true);
  OpenSettings();
  // Moves the music away from its default, so that 0.4 at the end can only come from the reset.
  Tap(SliderEnd("MusicSlider", true));
  Dialog* dialog = At("Canvas/ResetGameConfirmDialog")->GetComponent<Dialog>();

  Tap("Canvas/Panel/ResetButton");
  Run(0.4f);
  ASSERT_TRUE(dialog->visible);
  // Answering no first shows that the question alone changes nothing, and that it can be asked
  // again afterwards.
  Tap("Canvas/ResetGameConfirmDialog/No");
  Run(0.4f);
  EXPECT_FALSE(dialog->gameObject()->activeSelf());
  EXPECT_EQ(DataManager::GetShapeStars(0, "Uppercase"), StarsNumber::THREE) << "no: nothing is lost";

  Tap("Canvas/Panel/ResetButton");
  Run(0.4f);
  Tap("Canvas/ResetGameConfirmDialog/Yes");
  Run(0.4f);
  EXPECT_FALSE(dialog->gameObject()->activeSelf());
  EXPECT_EQ(DataManager::GetShapeStars(0, "Uppercase"), StarsNumber::ZERO);
  EXPECT_EQ(upper->shapes[0].starsNumber, StarsNumber::ZERO);
  EXPECT_TRUE(upper->shapes[1].isLocked);
  EXPECT_EQ(upper->collectedStars, 0);
  EXPECT_FALSE(GameModeManager::tracingInfiniteMode);
  EXPECT_FLOAT_EQ(Music()->volume, 0.4f);
  EXPECT_FLOAT_EQ(settings->musicSlider->value(), 0.4f);
}

TEST_F(SettingsAudio, ATryAgainVoiceCutsOffWhatSoundedWhilePraiseOverlaps) {
  OpenSettings();
  AudioSources* a = AudioSources::instance;
  // An empty list plays nothing, which would make the counts below meaningless, so the test stops
  // here if the voices are absent.
  ASSERT_FALSE(a->wrongSFXvoice.empty());
  ASSERT_FALSE(a->correctSFXvoice.empty());
  struct Case {
    const char* name;
    void (AudioSources::*play)();
    int sounding;
  };
  // Each sound is played twice with no frame in between, so the first can't have ended by itself.
  // A count of 1 therefore means that the second call cut it off, and 2 that they overlap.
  for (const Case& c : {Case{"two try-again voices", &AudioSources::PlayWrongSFX, 1},
                        Case{"two praise voices", &AudioSources::PlayCorrectSFX, 2},
                        Case{"two completion voices", &AudioSources::PlayCompletedSFX, 2},
                        Case{"two clicks", &AudioSources::PlayButtonClickSFX, 2}}) {
    SCOPED_TRACE(c.name);
    Effects()->Stop();
    (a->*c.play)();
    (a->*c.play)();
    EXPECT_EQ(Effects()->playingOneShots(), c.sounding);
  }
  Effects()->Stop();
  a->PlayCorrectSFX();
  a->PlayWrongSFX();
  EXPECT_EQ(Effects()->playingOneShots(), 1) << "try again cuts praise off";
  EXPECT_TRUE(Music()->isPlaying()) << "the music is another player";

  // An absent clip and an empty list play nothing.
  Effects()->Stop();
  a->PlaySFXClip({}, true);
  // This empties the list of the live AudioSources, so it comes after every check that needs a
  // try-again voice.
  a->wrongSFXvoice.clear();
  a->PlayWrongSFX();
  EXPECT_EQ(Effects()->playingOneShots(), 0);
}

TEST(AudioSourcesPick, EveryIndexOfAVoiceListComesUp) {
  // A fixed seed gives the same draws on every run. Of 400 draws over four indices about 100 fall
  // on each, so more than 60 allows for chance but not for an index that is rarely picked.
  AudioSources::SeedRandom(7);
  std::vector<int> seen(4, 0);
  for (int i = 0; i < 400; ++i) ++seen[AudioSources::PickIndex(4)];
  for (int n : seen) EXPECT_GT(n, 60);
  EXPECT_EQ(AudioSources::PickIndex(1), 0u);
}

}  // namespace
}  // namespace menustest
