// The finger as the tracing level follows it: which finger, along which way, and when it
// has left the stroke it is tracing.
#include <algorithm>

#include "game/core/audio_sources.h"
#include "game/tracing/direction_cue.h"
#include "game/tracing/line.h"
#include "tests/game/tracing/tracing_scene_support.h"

namespace tracingtest {
namespace {

class Session : public TracingScene {
 protected:
// The checkpoint of stroke i nearest to p.
static int Nearest(int i, Vec2 p) {
  const std::vector<Vec2> pts = Checkpoints(i);
  int best = 0;
  for (int k = 1; k < static_cast<int>(pts.size()); ++k)
    if (glm::length(pts[static_cast<size_t>(k)] - p) < glm::length(pts[static_cast<size_t>(best)] - p)) best = k;
  return best;
}

// Watches stroke i's direction cue for `seconds`: how many beats its head ran, and
// whether every beat ran from the start forwards along the stroke.
struct Watched {
  int beats = 0;
  bool forwards = true;
  int furthest = 0;  // the checkpoint the head came nearest to, furthest along
};
static Watched Watch(int i, float seconds) {
  Watched w;
  DirectionCue* cue = stroke(i)->directionCue.Get();
  Transform* head = cue ? cue->dots.front().Get() : nullptr;
  if (!head) return w;
  bool shown = false;
  int last = 0;
  for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
    Frames(1);
    const bool now = head->gameObject()->activeSelf();
    if (now && !shown) ++w.beats, last = 0;
    if (now) {
      const int k = Nearest(i, Vec2(head->position()));
      w.forwards = w.forwards && k >= last;
      last = k;
      w.furthest = std::max(w.furthest, k);
    }
    shown = now;
  }
  return w;
}

};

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
    if (mode == TracingMode::LINE) {
      EXPECT_EQ(stroke(1)->line->GetPointsCount(), 0);
    }
    Up();
    Frames(90);
    EXPECT_FLOAT_EQ(fill(0), 0.0f);
    if (mode == TracingMode::LINE) {
      EXPECT_EQ(stroke(0)->line->GetPointsCount(), 0) << "nothing drawn is left";
    }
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

TEST_F(Session, TheStartMarkerShowsTheWayForAFewBeatsThenRests) {
  Open("Uppercase:14");  // O: its start and its finish sit side by side
  const int n = stroke(0)->curve->pointCount();
  Watched first = Watch(0, 4.0f);
  EXPECT_EQ(first.beats, 3);
  EXPECT_TRUE(first.forwards) << "anticlockwise from the start, never back";
  EXPECT_GT(first.furthest, n / 5) << "far enough round to show the way";
  EXPECT_LT(first.furthest, n / 2);
  // Then a still screen, until a few idle seconds have passed: once more, then rest.
  Transform* marker = stroke(0)->firstNumber.Get();
  const Vec3 scale = marker->localScale();
  Watched quiet = Watch(0, TracingSession::kIdleSeconds - 1.5f);
  EXPECT_EQ(quiet.beats, 0);
  EXPECT_EQ(marker->localScale(), scale) << "the marker keeps still too";
  EXPECT_EQ(Watch(0, 4.5f).beats, 3) << "the idle reminder";
  EXPECT_EQ(Watch(0, 20.0f).beats, 0) << "and nothing more, for ever";
  // A start over shows the way again.
  std::vector<Vec2> route = Route(Checkpoints(0), 0.1f);
  route.resize(route.size() / 3);
  Drag(route);
  EXPECT_EQ(Watch(0, 4.5f).beats, 3);
}

TEST_F(Session, TheNextStrokeShowsItsWayWhenItBecomesCurrent) {
  Open("Uppercase:0");
  Frames(30);
  Trace(0, false, /*lift=*/false);
  ASSERT_TRUE(stroke(0)->completed);
  Watched next = Watch(1, 3.5f);
  EXPECT_EQ(next.beats, 3);
  EXPECT_TRUE(next.forwards);
  EXPECT_GT(next.furthest, 0);
  Up();
}

}  // namespace
}  // namespace tracingtest
