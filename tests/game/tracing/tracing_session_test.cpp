// The finger as the tracing level follows it: which finger, along which way, and when it
// has left the stroke it is tracing.
#include <algorithm>

#include "game/core/audio_sources.h"
#include "game/tracing/line.h"
#include "tests/game/tracing/tracing_scene_support.h"

namespace tracingtest {
namespace {

using Session = TracingScene;

// The effects player, with only the try-again sound left to play.
AudioSource* Effects() {
  AudioSources* sounds = AudioSources::instance;
  if (!sounds) return nullptr;
  sounds->correctSFXvoice.clear();
  return sounds->SFXAudioSource();
}

// `frames` frames along the checkpoints of stroke i, in steps of equal length.
std::vector<Vec2> Timed(const std::vector<Vec2>& points, int frames) {
  float total = 0;
  for (size_t k = 1; k < points.size(); ++k) total += glm::length(points[k] - points[k - 1]);
  std::vector<Vec2> out{points.front()};
  size_t seg = 1;
  float walked = 0;  // along the polyline up to points[seg - 1]
  for (int f = 1; f <= frames; ++f) {
    const float at = total * static_cast<float>(f) / static_cast<float>(frames);
    while (seg + 1 < points.size() && walked + glm::length(points[seg] - points[seg - 1]) < at) {
      walked += glm::length(points[seg] - points[seg - 1]);
      ++seg;
    }
    const float len = glm::length(points[seg] - points[seg - 1]);
    const float u = len > 0 ? std::min(1.0f, (at - walked) / len) : 1.0f;
    out.push_back(points[seg - 1] + (points[seg] - points[seg - 1]) * u);
  }
  return out;
}

TEST_F(Session, SlidingFromTheCurrentStrokeOntoAnotherIsLeavingIt) {
  // A's left leg is current; its start is the top it shares with the right leg.
  for (TracingMode mode : {TracingMode::FILL, TracingMode::LINE}) {
    SCOPED_TRACE(mode == TracingMode::FILL ? "FILL" : "LINE");
    Open("Uppercase:0", {.mode = mode});
    Frames(30);
    AudioSource* effects = Effects();
    ASSERT_NE(effects, nullptr);
    const std::vector<Vec2> right = Checkpoints(1);
    ASSERT_LT(glm::length(right.front() - Checkpoints(0).front()), 0.05f) << "the legs share their top";
    float mostFill = 0;
    int wrong = 0;
    Down(right.front());
    ASSERT_EQ(gm()->selectedTracingPath.Get(), stroke(0)) << "the top takes up the current stroke";
    for (Vec2 p : Route(right, 0.1f)) {
      effects->Stop();
      Move(p);
      wrong += effects->playingOneShots();
      mostFill = std::max({mostFill, fill(0), fill(1)});
    }
    EXPECT_EQ(wrong, 1) << "the try-again sound, once";
    EXPECT_EQ(gm()->selectedTracingPath.Get(), nullptr);
    EXPECT_LT(mostFill, 0.25f) << "only a sliver at the shared top, never the leg";
    EXPECT_FLOAT_EQ(fill(1), 0.0f);
    if (mode == TracingMode::LINE) EXPECT_EQ(stroke(1)->line->GetPointsCount(), 0);
    Up();
    Frames(90);
    EXPECT_FLOAT_EQ(fill(0), 0.0f);
    if (mode == TracingMode::LINE) EXPECT_EQ(stroke(0)->line->GetPointsCount(), 0) << "nothing drawn is left";
    EXPECT_FALSE(stroke(0)->completed);
    EXPECT_EQ(stroke(0)->tracedPoints, 0);
    Stop();
  }
}

TEST_F(Session, AJumpAcrossTheMouthOfCLeavesTheStroke) {
  // Both ends of the jump are on the stroke; the way between is not.
  Open("Uppercase:2");
  Frames(30);
  AudioSource* effects = Effects();
  const std::vector<Vec2> c = Checkpoints(0);
  Down(c.front());
  Move(c[1]);
  ASSERT_EQ(gm()->selectedTracingPath.Get(), stroke(0));
  effects->Stop();
  Move(c.back());
  EXPECT_EQ(effects->playingOneShots(), 1);
  EXPECT_EQ(gm()->selectedTracingPath.Get(), nullptr);
  EXPECT_EQ(stroke(0)->tracedPoints, 0);
  Up();
}

TEST_F(Session, ATouchDragTracesOnEitherKindOfDevice) {
  // A desktop's touch screen or a script's touches: the mouse is not the finger there.
  for (bool touchScreen : {true, false}) {
    SCOPED_TRACE(touchScreen ? "touch screen" : "desktop");
    Open("Uppercase:0");
    Input::touchSupported = touchScreen;
    Frames(30);
    for (int i = 0; i < 3; ++i) Trace(i);
    EXPECT_TRUE(item()->completed);
    Stop();
  }
}

TEST_F(Session, ASecondFingerDoesNotDisturbTheFirst) {
  for (bool touchScreen : {true, false}) {
    SCOPED_TRACE(touchScreen ? "touch screen" : "desktop");
    Open("Uppercase:0");
    Input::touchSupported = touchScreen;
    Frames(30);
    AudioSource* effects = Effects();
    const std::vector<Vec2> route = Route(Checkpoints(0), 0.1f);
    const Vec2 palm = Screen(route[route.size() / 2]) + Vec2(0, 40);  // on the letter, beside the finger
    int wrong = 0;
    Down(route.front());
    for (size_t k = 1; k < route.size(); ++k) {
      if (k == route.size() / 3) Input::Feed::TouchDown(1, palm);
      if (k > route.size() / 3) Input::Feed::TouchMove(1, palm + Vec2(static_cast<float>(k % 7) * 9, 0));
      effects->Stop();
      Move(route[k]);
      wrong += effects->playingOneShots();
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(stroke(0)->completed);
    Up();
    // With the first finger up, the one still resting is not taken up on its way.
    Input::Feed::TouchMove(1, Screen(Checkpoints(1).front()));
    Frames(2);
    for (Vec2 p : Route(Checkpoints(1), 0.1f)) {
      Input::Feed::TouchMove(1, Screen(p));
      Frames(1);
    }
    EXPECT_EQ(stroke(1)->tracedPoints, 0);
    EXPECT_FALSE(stroke(1)->completed);
    Input::Feed::TouchUp(1, Screen(Checkpoints(1).back()));
    Frames(1);
    // A new touch traces again.
    Trace(1);
    EXPECT_TRUE(stroke(1)->completed);
    Stop();
  }
}

TEST_F(Session, AFastFingerStepsOverNoCheckpoint) {
  struct Case {
    const char* trace;
    float seconds;  // per stroke, at 60 frames a second
  };
  for (const Case& c : {Case{"Uppercase:14", 0.3f}, {"Uppercase:2", 0.3f}, {"Uppercase:3", 0.3f},
                        {"Uppercase:6", 0.3f}, {"Uppercase:16", 0.3f}, {"Uppercase:16", 0.5f},
                        {"Numbers:0", 0.3f}, {"Shapes:2", 0.3f}}) {
    SCOPED_TRACE(std::string(c.trace) + " in " + std::to_string(c.seconds) + " s");
    Open(c.trace);
    Frames(30);
    const int frames = static_cast<int>(c.seconds * 60 + 0.5f);
    for (size_t i = 0; i < item()->tracingPaths.size(); ++i) {
      Drag(Timed(Checkpoints(static_cast<int>(i)), frames), true, 1);
      EXPECT_TRUE(stroke(static_cast<int>(i))->completed) << "stroke " << i;
    }
    EXPECT_TRUE(item()->completed);
    Stop();
  }
}

}  // namespace
}  // namespace tracingtest
