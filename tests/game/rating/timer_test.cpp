// The level clock against game time: exact at any frame rate, stars falling at the star
// period and at twice it through the clock's own ticks, pausing, stopping and restarting.
#include <cmath>

#include "engine/render/camera.h"
#include "tests/game/rating/star_bar_scene.h"

namespace menustest {
namespace {

using namespace scrivlet;

class LevelClock : public StarBar {
 protected:
  void SetUp() override {
    StarBar::SetUp();
    ShapesManager* m = AddCatalogue("UppercaseShapesManager", "Uppercase", 2);
    m->shapes[0].starsTimePeriod = kPeriod;
    ShapesManager::shapesManagerReference = "UppercaseShapesManager";
    ShapesManager::Shape::selectedShapeID = 0;
  }
  // Runs `seconds` of game time at `fps`, calling `each` after every frame (until a
  // check in it fails).
  template <class F>
  static void RunAt(float fps, float seconds, F each) {
    const int frames = static_cast<int>(seconds * fps + 0.5f);
    for (int i = 0; i < frames; ++i) {
      Engine::Frame(1 / fps);
      if (!HasFailure()) each();
    }
  }
  static void RunAt(float fps, float seconds) {
    RunAt(fps, seconds, [] {});
  }
  std::string Shown() const { return timer->uiText->text; }

  // A whole number of seconds whose sum of 0.01 steps in floats overshoots it.
  static constexpr int kPeriod = 5;
};

TEST_F(LevelClock, CountsGameTimeAtAnyFrameRate) {
  for (float fps : {30.0f, 60.0f, 120.0f}) {
    SCOPED_TRACE(fps);
    timer->Reset();
    const double start = Time::time;
    RunAt(fps, 4, [&] {
      // One tick at once, then one per 0.01 s begun.
      ASSERT_NEAR(timer->timeCounter, Time::time - start + 0.01, 0.0101);
    });
    EXPECT_EQ(timer->ticks, 401);
    EXPECT_FLOAT_EQ(timer->timeCounter, 4.01f);
    EXPECT_EQ(timer->timeInSeconds, 4);
    EXPECT_EQ(Shown(), "4");
  }
}

// The rating step runs on every tick: three stars up to and including t = P, two up to
// and including 2P, then one, and each lost star falls once.
TEST_F(LevelClock, StarsFallAtThePeriodAndTwiceThePeriod) {
  timer->Reset();
  const double start = Time::time;
  bool sawThreeAtP = false, sawTwoAtTwoP = false;
  double thirdFellAt = -1, secondFellAt = -1;
  // At 120 frames a second the clock ticks at most once a frame, so every count is seen.
  RunAt(120, 2 * kPeriod + 1, [&] {
    const int t = timer->ticks;
    const StarsNumber expected = t <= 100 * kPeriod       ? StarsNumber::THREE
                                 : t <= 2 * 100 * kPeriod ? StarsNumber::TWO
                                                          : StarsNumber::ONE;
    ASSERT_EQ(bar->starsNumber, expected) << "after " << t << " ticks";
    if (t == 100 * kPeriod) sawThreeAtP = timer->timeCounter == kPeriod;
    if (t == 2 * 100 * kPeriod) sawTwoAtTwoP = timer->timeCounter == 2 * kPeriod;
    if (thirdFellAt < 0 && bar->dropedStar[2]) thirdFellAt = Time::time - start;
    if (secondFellAt < 0 && bar->dropedStar[1]) secondFellAt = Time::time - start;
  });
  EXPECT_TRUE(sawThreeAtP) << "t = P is exactly P and rates three stars";
  EXPECT_TRUE(sawTwoAtTwoP) << "t = 2P is exactly 2P and rates two stars";
  EXPECT_NEAR(thirdFellAt, kPeriod, 1.0 / 120);
  EXPECT_NEAR(secondFellAt, 2 * kPeriod, 1.0 / 120);
  EXPECT_EQ(bar->levelStars[2]->sprite, bar->starOff);
  EXPECT_EQ(bar->levelStars[1]->sprite, bar->starOff);
  EXPECT_FALSE(bar->dropedStar[0]) << "a timed level never rates below one star";
}

// The bar drains smoothly but is redrawn only when its edge has moved a whole pixel (or
// its colour changes): a level left alone does not redraw every frame for a bar that
// looks the same.
TEST_F(LevelClock, TheBarIsRedrawnWhenItsEdgeMovesAFewPixels) {
  timer->Reset();
  Engine::Frame(1 / 60.0f);
  Image* fill = bar->progressImage.Get();
  auto corners = fill->rectTransform()->GetWorldCorners();
  const float pixels = glm::length(Vec2(corners[3] - corners[0])) / Camera::main()->unitsPerPixel();
  ASSERT_GT(pixels, 100) << "the bar is on screen";
  const long drawnBefore = Engine::drawnFrames();
  int frames = 0;
  // Within the first band: no star falls, so nothing else moves.
  const float seconds = kPeriod - 0.5f;
  RunAt(60, seconds, [&] {
    ++frames;
    const float exact = 1 - timer->timeCounter / (3 * kPeriod);
    ASSERT_LT(std::abs(fill->fillAmount() - exact) * pixels, Progress::kFillStepPixels)
        << "after " << timer->ticks << " ticks";
  });
  // The edge crosses a step every few frames; the seconds shown change once a second.
  const float pixelSteps = pixels * seconds / (3 * kPeriod) / Progress::kFillStepPixels;
  EXPECT_LE(Engine::drawnFrames() - drawnBefore, static_cast<long>(pixelSteps + seconds + 2))
      << "redrawn at most once per step and per second, out of " << frames << " frames";
}

TEST_F(LevelClock, TimePausedOrStoppedIsNotCounted) {
  timer->Reset();
  RunAt(60, 2);
  const int atPause = timer->ticks;
  timer->Pause();
  RunAt(60, 3);
  EXPECT_EQ(timer->ticks, atPause) << "paused";
  EXPECT_TRUE(timer->isRunning) << "a pause keeps the schedule";
  timer->Resume();
  RunAt(60, 2);
  EXPECT_EQ(timer->ticks, 401) << "four seconds counted out of seven";
  EXPECT_EQ(Shown(), "4");

  timer->Run();
  EXPECT_EQ(timer->ticks, 401) << "Run while running changes nothing";
  timer->Stop();
  EXPECT_FALSE(timer->isRunning);
  RunAt(60, 1);
  EXPECT_EQ(timer->ticks, 401) << "stopped, the count stays";
  EXPECT_FLOAT_EQ(timer->timeCounter, 4.01f);
}

TEST_F(LevelClock, ResetRestartsTheCountAndTheStarsFallAgain) {
  timer->Reset();
  RunAt(60, 2 * kPeriod + 0.5f);
  ASSERT_EQ(bar->starsNumber, StarsNumber::ONE);
  ASSERT_TRUE(bar->dropedStar[1] && bar->dropedStar[2]);

  timer->Pause();  // a reset also ends a pause
  timer->Reset();
  EXPECT_EQ(timer->ticks, 0);
  EXPECT_EQ(timer->timeCounter, 0);
  EXPECT_FALSE(timer->isPaused);
  EXPECT_FALSE(bar->dropedStar[1] || bar->dropedStar[2]) << "a new run";
  RunAt(60, 1);
  EXPECT_EQ(timer->ticks, 101) << "counted from zero";
  EXPECT_EQ(bar->starsNumber, StarsNumber::THREE);
  EXPECT_EQ(bar->levelStars[2]->sprite, bar->starOn);

  RunAt(60, kPeriod);
  EXPECT_EQ(bar->starsNumber, StarsNumber::TWO);
  // The copies of the first run lived three seconds; this one fell in the new run.
  EXPECT_EQ(Fallen(), 1) << "the third star falls again";
}

}  // namespace
}  // namespace menustest
