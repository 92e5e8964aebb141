// A child's finger on the real "Game" scene: letters built from their stroke data, traced
// through the input layer along their checkpoints, in FILL and LINE mode, with the result
// read back from the store after a restart.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "game/core/audio_sources.h"
#include "game/core/common_util.h"
#include "game/rating/timer.h"
#include "game/rating/win_dialog.h"
#include "game/tracing/line.h"
#include "game/tracing/pencil.h"
#include "tests/game/tracing/tracing_scene_support.h"
#include "tests/support/run_scrivlet.h"

namespace tracingtest {
namespace {

const Color kRed = {0.9411765f, 0.2705882f, 0.2274510f, 1};  // the first pencil: #F0453A

// Compares channel by channel with a tolerance of 0.001. That absorbs float rounding but is finer
// than one step of an 8-bit channel (1/255, about 0.0039), so a neighbouring shade still fails.
void ExpectColor(const Color& a, const Color& b) {
  EXPECT_NEAR(a.r, b.r, 1e-3f);
  EXPECT_NEAR(a.g, b.g, 1e-3f);
  EXPECT_NEAR(a.b, b.b, 1e-3f);
  EXPECT_NEAR(a.a, b.a, 1e-3f);
}

using Scene = TracingScene;

// Runs the whole life of one letter: each stroke in turn, the win, the saved result and the move
// to the next letter. The strokes are traced with separate touches, since Trace lifts the finger
// at its end.
TEST_F(Scene, UppercaseAStrokeByStrokeFillsCompletesAndIsSaved) {
  Open("Uppercase:0");
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->tracingMode, TracingMode::FILL);
  EXPECT_EQ(item()->GetTitle(), "A");
  ASSERT_EQ(item()->tracingPaths.size(), 3u);
  // NumbersLit wants the marker more than half opaque and its animator in the Select state, so the
  // scene gets half a second to settle before the first check.
  Frames(30);  // the markers fly to the stroke ends
  EXPECT_TRUE(NumbersLit(0));
  EXPECT_FALSE(NumbersLit(1));
  EXPECT_FALSE(NumbersLit(2));
  EXPECT_EQ(ActivePoints(0), (std::vector<int>{0, 8})) << "both ends can be touched at first";

  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int n = stroke(i)->curve->pointCount();
    Trace(i);
    EXPECT_TRUE(stroke(i)->completed);
    EXPECT_FALSE(stroke(i)->isReverse);
    // The count includes both end checkpoints, so a finished stroke has counted exactly as many as
    // its curve holds.
    EXPECT_EQ(stroke(i)->tracedPoints, n);
    EXPECT_TRUE(ActivePoints(i).empty());
    Frames(12);  // the fill tops up
    EXPECT_FLOAT_EQ(fill(i), 1.0f);
    ExpectColor(stroke(i)->fillImage->color, kRed);
    EXPECT_FALSE(stroke(i)->firstNumber->gameObject()->activeSelf()) << "a finished stroke hides its numbers";
    // The last stroke has no successor, and finishing it completes the letter, so both checks stop
    // one stroke early.
    if (i < 2) {
      EXPECT_TRUE(NumbersLit(i + 1)) << "the next stroke lights up";
      EXPECT_FALSE(item()->completed);
    }
  }
  EXPECT_TRUE(item()->completed);
  Frames(2);
  EXPECT_TRUE(gm()->winDialog->gameObject()->activeInHierarchy());
  EXPECT_TRUE(gm()->winEffect->activeSelf());
  EXPECT_FALSE(Timer::instance->isRunning) << "the clock stops at the win";

  EXPECT_EQ(DataManager::GetShapeStars(0, "Uppercase"), StarsNumber::THREE);
  EXPECT_FALSE(DataManager::IsShapeLocked(1, "Uppercase"));
  EXPECT_EQ(m->shapes[0].starsNumber, StarsNumber::THREE);
  EXPECT_FALSE(m->shapes[1].isLocked);
  EXPECT_EQ(m->collectedStars, 3);
  // A stroke's colour is stored under a pair of numbers counted from 1: stroke i uses i+1 and i+2,
  // so the three strokes of A are 1-2, 2-3 and 3-4.
  for (auto [from, to] : {std::pair{1, 2}, {2, 3}, {3, 4}})
    ExpectColor(DataManager::GetShapePathColor(0, -1, from, to, "Uppercase"), kRed);

  // Five seconds later the next letter comes by itself.
  Run(5.3f);
  EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 1);
  // item() asks the game manager for its shape on each call, so this reads the newly built letter.
  // A Shape pointer kept from before the change would not do here.
  EXPECT_EQ(item()->GetTitle(), "B");
  EXPECT_FALSE(item()->completed);
}

// Two strokes with different fill methods, traced in one touch. The finger must travel back over a
// finished stroke to reach the next one, and must not pick that one up from the wrong end on the
// way.
TEST_F(Scene, LowercaseBStemThenBowl) {
  Open("Lowercase:1");
  EXPECT_EQ(item()->GetTitle(), "b");
  Frames(30);
  ASSERT_EQ(stroke(0)->fillMethod, TracingPath::FillMethod::Linear);
  ASSERT_EQ(stroke(1)->fillMethod, TracingPath::FillMethod::Radial);

  // The bowl can't be started before the stem: its checkpoints are switched off.
  Trace(1);
  // Checkpoints gives positions whether or not the points are active, so the finger really did
  // pass over the whole bowl and still nothing was counted.
  EXPECT_FALSE(stroke(1)->completed);
  EXPECT_FLOAT_EQ(fill(1), 0.0f);

  // Down the stem and, without lifting, back up it to the bowl and round the bowl.
  Trace(0, false, /*lift=*/false);
  ASSERT_TRUE(stroke(0)->completed);
  Frames(3);
  EXPECT_TRUE(NumbersLit(1));
  const std::vector<Vec2> stem = Checkpoints(0);
  std::vector<Vec2> bowl = Route(Checkpoints(1), 0.1f);
  std::vector<Vec2> back{stem.back()};
  // Climbs the stem from its bottom, keeping the checkpoints that lie below the height of the
  // bowl's start. The bottom point may enter the list twice; Route turns that zero length into a
  // single step on the spot.
  for (auto p = stem.rbegin(); p != stem.rend() && p->y < bowl.front().y; ++p) back.push_back(*p);
  back.push_back(bowl.front());
  const std::vector<Vec2> up = Route(back, 0.1f);
  // Starts at 1 because the finger already rests on the first point, the end of the stem. Move
  // rather than Down keeps it the same touch.
  for (size_t k = 1; k < up.size(); ++k) Move(up[k]);
  EXPECT_FALSE(stroke(1)->isReverse) << "going back up the stem meets the bowl's start, not its end";
  // The bowl from its numbered start, round clockwise: the fill follows the finger.
  float last = 0;
  bool grew = true;
  // The climb ended on bowl[0], so the round begins with the next point.
  for (size_t k = 1; k < bowl.size(); ++k) {
    Move(bowl[k]);
    // Leaves before updating last, which therefore keeps the fill reached by following the finger
    // and not the value after completion.
    if (stroke(1)->completed) break;
    // The first quarter of the route is recorded but not judged: with 40 points the comparison
    // begins at k = 11. The small margin lets rounding pass as no change.
    if (k > bowl.size() / 4) grew = grew && fill(1) >= last - 1e-4f;
    last = fill(1);
  }
  EXPECT_TRUE(grew) << "the radial fill never falls back while the finger goes round";
  EXPECT_GT(last, 0.5f);
  EXPECT_FALSE(stroke(1)->isReverse);
  Frames(3);
  Up();
  EXPECT_TRUE(stroke(1)->completed);
  EXPECT_TRUE(item()->completed);
}

TEST_F(Scene, UppercaseSTopCurveFlowsIntoTheBottomCurve) {
  Open("Uppercase:18");
  EXPECT_EQ(item()->GetTitle(), "S");
  Frames(30);
  // One movement without lifting: the second curve starts where the first ends.
  std::vector<Vec2> route = Route(Checkpoints(0), 0.1f);
  std::vector<Vec2> second = Route(Checkpoints(1), 0.1f);
  // Skips the second route's first point, which is where the first route ends, so the finger
  // doesn't spend an extra step on the joint.
  route.insert(route.end(), second.begin() + 1, second.end());
  Drag(route);
  EXPECT_TRUE(stroke(0)->completed);
  EXPECT_TRUE(stroke(1)->completed);
  EXPECT_TRUE(item()->completed);
}

// A stroke with a single checkpoint has no way to travel, so one touch must finish it. Down is
// used in place of Trace so that completion is checked before the finger lifts.
TEST_F(Scene, LowercaseIDotIsATap) {
  Open("Lowercase:8");
  EXPECT_EQ(item()->GetTitle(), "i");
  Frames(30);
  ASSERT_EQ(stroke(1)->fillMethod, TracingPath::FillMethod::Point);
  ASSERT_EQ(stroke(1)->curve->pointCount(), 1);
  EXPECT_FALSE(stroke(1)->secondNumber->gameObject()->activeSelf() && NumbersLit(1))
      << "a dot shows no finish marker";
  Trace(0);
  ASSERT_TRUE(stroke(0)->completed);
  const Vec2 dot = Checkpoints(1).front();
  Down(dot);
  EXPECT_TRUE(stroke(1)->completed) << "the dot is done on the first touch";
  Up();
  Frames(3);
  EXPECT_FLOAT_EQ(fill(1), 1.0f);
  EXPECT_TRUE(item()->completed);
}

TEST_F(Scene, StrokesTracedBackwardsPassTheirCheckpointsFromTheEnd) {
  // Pairs a letter with the fill method its first stroke must have. The method is asserted after
  // opening, so a change in the stroke data can't quietly leave the linear or the radial case
  // untested.
  struct Case {
    const char* trace;
    TracingPath::FillMethod method;
  };
  for (const Case& c : {Case{"Uppercase:0", TracingPath::FillMethod::Linear},  // A's first leg, up
                        Case{"Uppercase:2", TracingPath::FillMethod::Radial}}) {  // C, clockwise
    SCOPED_TRACE(c.trace);
    Open(c.trace);
    Frames(30);
    ASSERT_EQ(stroke(0)->fillMethod, c.method);
    const int n = stroke(0)->curve->pointCount();
    std::vector<Vec2> route = Checkpoints(0);
    std::reverse(route.begin(), route.end());
    route = Route(route, 0.1f);
    std::vector<int> order;  // the checkpoint waiting to be touched, as it changes
    Down(route.front());
    EXPECT_TRUE(stroke(0)->isReverse);
    // A reversed stroke may flip its origin or its direction of rotation, depending on the fill
    // method, so a change in either one is accepted.
    EXPECT_TRUE(stroke(0)->fillImage->fillOrigin != stroke(0)->originalFillOrigin ||
                stroke(0)->fillImage->fillClockwise != stroke(0)->originalFillClockwise)
        << "the image fills from the end being touched";
    for (size_t k = 1; k < route.size() && !stroke(0)->completed; ++k) {
      std::vector<int> active = ActivePoints(0);
      // Notes the waiting checkpoint when exactly one is active and it differs from the last one
      // noted, so several frames spent between two checkpoints give one entry.
      if (active.size() == 1 && (order.empty() || order.back() != active[0])) order.push_back(active[0]);
      Move(route[k]);
    }
    Frames(3);
    Up();
    std::vector<int> expected;
    // The touch down already consumed the last checkpoint, n - 1, so the waiting ones run from n -
    // 2 to 0. For nine checkpoints that is 7, 6, 5 and so on to 0.
    for (int i = n - 2; i >= 0; --i) expected.push_back(i);
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(stroke(0)->completed);
    // Ends the engine so that the next case's Open starts it afresh.
    Stop();
  }
}

TEST_F(Scene, LeavingTheStrokeStartsItOverWithTheTryAgainVoice) {
  Open("Uppercase:0");
  Frames(30);
  AudioSources* sounds = AudioSources::instance;
  ASSERT_NE(sounds, nullptr);
  AudioSource* effects = sounds->SFXAudioSource();
  ASSERT_NE(effects, nullptr);
  sounds->correctSFXvoice.clear();  // only the try-again voice may sound
  std::vector<Vec2> route = Route(Checkpoints(0), 0.1f);
  // Half the route leaves the stroke well begun but unfinished, with the finger still down after
  // the drag.
  route.resize(route.size() / 2);
  Drag(route, false);
  ASSERT_EQ(gm()->selectedTracingPath.Get(), stroke(0));
  const float before = fill(0);
  EXPECT_GT(before, 0.3f);
  // Silences whatever is still sounding, so the one sound counted below comes from leaving the
  // stroke.
  effects->Stop();
  Move(route.back() + Vec2(-3.0f, 0));  // off the letter, finger still down
  EXPECT_EQ(effects->playingOneShots(), 1);
  EXPECT_EQ(gm()->selectedTracingPath.Get(), nullptr);
  // The count and the active checkpoints are reset in the same frame, while the picture takes
  // longer: the fill is checked only after 60 more frames.
  EXPECT_EQ(stroke(0)->tracedPoints, 0);
  EXPECT_EQ(ActivePoints(0), (std::vector<int>{0, 8}));
  Frames(60);
  EXPECT_FLOAT_EQ(fill(0), 0.0f);
  // Coming back onto the stroke with the same finger doesn't pick it up in the middle.
  Move(route.back());
  EXPECT_EQ(gm()->selectedTracingPath.Get(), nullptr);
  Up();
}

TEST_F(Scene, AStrokeLiftedAt80PercentBlinksThenDrainsToNothing) {
  Open("Uppercase:0");
  Frames(30);
  // Steps of 0.05 are finer than in the other tests, so that the fill passes 0.8 without
  // overshooting the 0.85 limit checked below.
  std::vector<Vec2> route = Route(Checkpoints(0), 0.05f);
  Down(route.front());
  size_t k = 1;
  while (k < route.size() && fill(0) < 0.8f) Move(route[k++]);
  ASSERT_GE(fill(0), 0.8f);
  ASSERT_LT(fill(0), 0.85f);
  const float lifted = fill(0);
  Image* image = stroke(0)->fillImage.Get();
  auto* rect = dynamic_cast<RectTransform*>(image->transform());
  ASSERT_NE(rect, nullptr);
  // Read before the finger lifts, because the trembling moves the image and the test needs its
  // resting place to compare with.
  const Vec2 rest = rect->anchoredPosition();
  Up();
  // First what was traced blinks and trembles where it is, so that a child sees the
  // stroke start over even without sound; then it drains, 0.02 a step, one step a frame
  // at this frame rate.
  const int blinkFrames = static_cast<int>(TracingPath::kAbandonBlink / kStep);
  int blinks = 0;
  bool wasDim = false;
  float furthest = 0;
  // Up has already run one frame of the blink, so the loop stops one short of the full length and
  // doesn't look into the draining.
  for (int f = 0; f + 1 < blinkFrames; ++f) {
    EXPECT_FLOAT_EQ(fill(0), lifted) << "frame " << f;
    const bool dim = image->color.g > 0.6f;  // paled towards white (the pencil is red)
    // Counts the change from normal to pale, not the pale frames, so a blink lasting several
    // frames counts once.
    if (dim && !wasDim) ++blinks;
    wasDim = dim;
    furthest = std::max(furthest, std::fabs(rect->anchoredPosition().x - rest.x));
    Frames(1);
  }
  EXPECT_EQ(blinks, 3);
  EXPECT_GT(furthest, 5.0f) << "it trembles";
  while (fill(0) >= lifted && stroke(0)->abandoning()) Frames(1);
  // Colour and position must be back exactly as they were once the blink ends, before the draining
  // is measured.
  ExpectColor(image->color, kRed);
  EXPECT_EQ(rect->anchoredPosition(), rest);
  std::vector<float> fills;
  // Fifty samples are enough: a fill below 0.85 at 0.02 a frame reaches zero within 43 steps.
  for (int f = 0; f < 50; ++f) {
    fills.push_back(fill(0));
    Frames(1);
  }
  // The wide margin allows the first sample to be taken just before the first step or up to two
  // steps in.
  EXPECT_NEAR(fills.front(), lifted - 0.02f, 0.021f);
  for (size_t f = 1; f < fills.size(); ++f) {
    if (fills[f - 1] <= 0) break;
    // The last step takes only what is left: from 0.01 the fill drops by 0.01 to zero, not by 0.02
    // below it.
    EXPECT_NEAR(fills[f - 1] - fills[f], std::min(0.02f, fills[f - 1]), 1e-4f) << "frame " << f;
  }
  EXPECT_FLOAT_EQ(fill(0), 0.0f);
  EXPECT_FALSE(stroke(0)->completed);
  EXPECT_EQ(stroke(0)->tracedPoints, 0);
  EXPECT_EQ(ActivePoints(0), (std::vector<int>{0, 8}));
  EXPECT_TRUE(NumbersLit(0));
}

TEST_F(Scene, TouchingABlinkingStrokeAgainPutsItBackAtOnce) {
  Open("Uppercase:0", {.mode = TracingMode::LINE});
  Frames(30);
  std::vector<Vec2> route = Route(Checkpoints(0), 0.1f);
  route.resize(route.size() / 2);
  Drag(route);
  Line* line = stroke(0)->line.Get();
  ASSERT_TRUE(stroke(0)->abandoning());
  EXPECT_GT(line->GetPointsCount(), 0) << "the line stays while it blinks";
  Frames(3);
  Down(Checkpoints(0).front());
  EXPECT_FALSE(stroke(0)->abandoning());
  EXPECT_FLOAT_EQ(line->lineRenderer->widthMultiplier, line->width);
  // The new touch may already have added its own first point, so one point is allowed; more would
  // mean that some of the old line survived.
  EXPECT_LE(line->GetPointsCount(), 1) << "the old line is gone, the new one begins";
  Up();
}

TEST_F(Scene, LineModeDrawsWhereTheFingerGoesAndFinishesNearTheEnd) {
  Open("Uppercase:0", {.mode = TracingMode::LINE});
  ASSERT_EQ(ShapesManager::GetCurrentShapesManager()->tracingMode, TracingMode::LINE);
  Frames(30);
  Line* line = stroke(0)->line.Get();
  ASSERT_NE(line, nullptr) << "LINE mode gives every stroke a line";
  std::vector<Vec2> route = Route(Checkpoints(0), 0.1f);
  // No rest frames and no lift, so the stroke has to complete during the moves themselves.
  Drag(route, false, 0);
  EXPECT_TRUE(stroke(0)->completed);
  EXPECT_GT(line->GetPointsCount(), 3);
  ExpectColor(CommonUtil::GradientToColor(&line->color), kRed);
  EXPECT_FLOAT_EQ(fill(0), 0.0f) << "lines, not fills";
  // Ends this touch, so that Trace(1) begins with a new one.
  Up();
  Trace(1);
  Trace(2);
  EXPECT_TRUE(item()->completed);
  ExpectColor(DataManager::GetShapePathColor(0, -1, 3, 4, "Uppercase"), kRed);
}

TEST_F(Scene, TheResultIsThereAfterARestart) {
  Open("Uppercase:0", {.untimed = false});
  Frames(30);
  // The blue pencil for the second stroke.
  SceneObject* blue = SceneManager::Find("PencilBlue");
  ASSERT_NE(blue, nullptr);
  Trace(0);
  // Selects the pencil directly instead of tapping it. The choice lasts, so the third stroke is
  // blue as well, as the stored colours below confirm.
  blue->GetComponent<Pencil>()->Select();
  Trace(1);
  Trace(2);
  ASSERT_TRUE(item()->completed);
  // Read before Stop, which takes the scene and its pencils away.
  const Color blueColor = CommonUtil::GradientToColor(&blue->GetComponent<Pencil>()->color);
  Stop();

  Open("Uppercase:1");
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  EXPECT_EQ(m->shapes[0].starsNumber, StarsNumber::THREE);
  EXPECT_EQ(m->collectedStars, 3);
  EXPECT_FALSE(m->shapes[1].isLocked);
  // Finishing one letter unlocks just the next one: letter 1 is open, letter 2 is still locked.
  EXPECT_TRUE(m->shapes[2].isLocked);
  ExpectColor(DataManager::GetShapePathColor(0, -1, 1, 2, "Uppercase"), kRed);
  ExpectColor(DataManager::GetShapePathColor(0, -1, 2, 3, "Uppercase"), blueColor);
  ExpectColor(DataManager::GetShapePathColor(0, -1, 3, 4, "Uppercase"), blueColor);
  EXPECT_EQ(item()->GetTitle(), "B");
}

// The real binary as a child process: a scripted finger traces an A in FILL mode, the
// process ends, and a second one finds the result in the store.
std::map<std::string, std::string> RunBinary(const std::string& args, int& code) {
  std::map<std::string, std::string> prefs;
  std::istringstream out(testsupport::RunScrivlet("--headless --size 1280x720 --dump-prefs " + args, &code));
  for (std::string line; std::getline(out, line);) {
    // Splits at the first equals sign, so a value may contain others; lines without one are
    // ordinary output and are passed over. "Scrivlet-Uppercase-Shape-0-Stars=3" gives the value
    // "3" under the name before the sign.
    size_t eq = line.find('=');
    if (eq != std::string::npos) prefs[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return prefs;
}

TEST_F(Scene, TheRealBinaryTracesAScriptedAAndKeepsItOverARestart) {
  // This test never calls Open, so it makes the data directory itself before the store is opened
  // there.
  std::filesystem::create_directories(data);
  {
    PreferenceStore& store = PreferenceStore::Open(data.string());
    store.SetInt("Scrivlet--TracingMode", 0);
    store.Flush();
    // Flushed and closed before the child starts, so the child reads the finished file and this
    // process holds no store of its own on it.
    PreferenceStore::CloseInstance();
  }
  const std::string dir = " --data-dir " + data.string();
  const std::string script = std::string(SCRIVLET_SOURCE_DIR) + "/tests/game/tracing/scripts/trace_A.json";
  // Starts as a failure value, so an exit code that was never set can't pass for success.
  int code = -1;
  auto first = RunBinary("--trace Uppercase:0 --frames 300 --input " + script + dir, code);
  EXPECT_EQ(code, 0);
  // Looking up a missing name in the map yields an empty string, so an entry that wasn't saved
  // shows up as a failed comparison.
  EXPECT_EQ(first["Scrivlet-Uppercase-Shape-0-Stars"], "3");
  EXPECT_EQ(first["Scrivlet-Uppercase-Shape-1-isLocked"], "0");
  // Compares the stored text itself: red, green, blue and alpha separated by commas, with no
  // trailing zeros, so 0.2274510 appears as 0.227451.
  EXPECT_EQ(first["Scrivlet-Uppercase-Shape-0-Compound--1-Path-1-2"], "0.9411765,0.2705882,0.227451,1");

  // This run gets no input script and opens the next letter, so the stars and colours of the first
  // can only come from the store.
  auto second = RunBinary("--trace Uppercase:1 --frames 5" + dir, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(second["Scrivlet-Uppercase-Shape-0-Stars"], "3");
  EXPECT_EQ(second["Scrivlet-Uppercase-Shape-0-Compound--1-Path-3-4"], "0.9411765,0.2705882,0.227451,1");
  EXPECT_EQ(second["Scrivlet--TracingMode"], "0");
}

}  // namespace
}  // namespace tracingtest
