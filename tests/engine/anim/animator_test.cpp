// The animator as authored data uses it: a "Select" bool pulse and a "Completed" trigger,
// clip events reaching their bindings once per pass, tracks relative to the rest pose.
#include "tests/engine/anim/anim_fixture.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"

using namespace engine;
using animtest::AnimTest;
using animtest::Receiver;
using animtest::Swatch;

namespace {

// A number marker: idle, a looping "Select" pulse while the bool is on, a one-shot
// "Completed" state fired by the trigger from any state, with an event halfway through.
const char* kMarker = R"({"objects": [
  {"name": "Receiver", "components": [{"type": "Receiver"}]},
  {"name": "Marker", "transform": {"scale": [2, 2, 1]},
   "components": [
    {"type": "Swatch", "color": [1, 1, 1, 1]},
    {"type": "Animator",
     "parameters": [{"name": "Select", "kind": "bool"}, {"name": "Completed", "kind": "trigger"}],
     "defaultState": "Idle",
     "states": [
       {"name": "Idle"},
       {"name": "Select", "clip": {"duration": 0.5, "loop": true, "tracks": [
          {"property": "scale", "keys": [{"time": 0, "value": [1]}, {"time": 0.25, "value": [1.2]},
                                         {"time": 0.5, "value": [1]}]}]}},
       {"name": "Completed", "clip": {"duration": 0.5,
          "tracks": [{"property": "alpha", "keys": [{"time": 0, "value": [1]}, {"time": 0.5, "value": [0]}]}],
          "events": [{"time": 0.25, "name": "halfway",
                      "handler": [{"target": "Receiver:Receiver", "handler": "Hit"}]}]}}],
     "transitions": [
       {"from": "Idle", "to": "Select", "conditions": [{"parameter": "Select", "kind": "true"}]},
       {"from": "Select", "to": "Idle", "conditions": [{"parameter": "Select", "kind": "false"}]},
       {"from": "Any", "to": "Completed", "conditions": [{"parameter": "Completed", "kind": "trigger"}]}]}]}]})";

// Lines of `level` that contain `text`.
int Mentions(const LogCapture& log, LogLevel level, const std::string& text) {
  // Counts matching lines, not occurrences: the comparison and the search combine into a bool,
  // which adds 0 or 1 per line.
  int n = 0;
  for (const LogLine& l : log.Lines()) n += l.level == level && l.text.find(text) != std::string::npos;
  return n;
}

// Loads the marker scene and listens for clip events by two routes: the authored binding raises
// receiver->hits, and the code listener fills `events`. A test can thus tell a clip that fired
// twice from a binding that ran twice.
class AnimatorTest : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    Load(kMarker);
    marker = SceneManager::Find("Marker");
    animator = marker->GetComponent<Animator>();
    swatch = marker->GetComponent<Swatch>();
    receiver = SceneManager::Find("Receiver")->GetComponent<Receiver>();
    animator->onClipEvent.AddListener([this](std::string n) { events.push_back(n); });
  }
  float scaleX() const { return marker->transform()->localScale().x; }

  // Plain pointers to objects that the active scene holds; they are good only while that scene and
  // its objects live.
  SceneObject* marker = nullptr;
  Animator* animator = nullptr;
  Swatch* swatch = nullptr;
  Receiver* receiver = nullptr;
  std::vector<std::string> events;
};

// Steps of 0.125 s are exact in binary, so sums of frames land precisely on the key times 0.25 and
// 0.5 and the values can be compared closely.
TEST_F(AnimatorTest, BoolDrivesThePulseAndTheTriggerIsConsumedByItsTransition) {
  ASSERT_TRUE(animator->isInitialized());
  Frame(0.125f);
  EXPECT_EQ(animator->currentState(), "Idle");

  animator->SetBool("Select", true);
  Frame(0.125f);  // the transition: Select at time 0, the authored scale
  EXPECT_EQ(animator->currentState(), "Select");
  EXPECT_FLOAT_EQ(scaleX(), 2.0f);
  // Two frames after entry the clip is at 0.25 s, where the key is 1.2. Keys multiply the authored
  // scale: 1.2 * 2 = 2.4.
  Frame(0.125f);
  Frame(0.125f);  // the top of the pulse, around the authored scale of 2
  EXPECT_FLOAT_EQ(scaleX(), 2.4f);
  EXPECT_TRUE(animator->GetBool("Select")) << "a bool condition does not consume its parameter";

  animator->SetBool("Select", false);
  Frame(0.125f);
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_FLOAT_EQ(scaleX(), 2.0f) << "leaving the pulse puts the rest scale back";

  animator->SetTrigger("Completed");
  // GetBool also reads a trigger, which shows as true from SetTrigger until a transition takes it.
  EXPECT_TRUE(animator->GetBool("Completed"));
  Frame(0.125f);
  EXPECT_EQ(animator->currentState(), "Completed");
  EXPECT_FALSE(animator->GetBool("Completed")) << "the transition consumed the trigger";
  // 20 frames make 2.5 s, five times the length of the 0.5 s clip. If the one-shot clip looped or
  // was entered again, `hits` and `events` would show more than one firing.
  Frames(20, 0.125f);
  EXPECT_EQ(animator->currentState(), "Completed") << "no second pass: the trigger is gone";
  EXPECT_EQ(receiver->hits, 1) << "the authored binding ran once";
  EXPECT_EQ(events, std::vector<std::string>{"halfway"});
  EXPECT_FLOAT_EQ(swatch->color.a, 0.0f);
}

TEST_F(AnimatorTest, TriggerOnTheStateAlreadyPlayingWaitsRaised) {
  animator->SetTrigger("Completed");
  Frame(0.125f);
  ASSERT_EQ(animator->currentState(), "Completed");
  animator->SetTrigger("Completed");  // "Any" never re-enters the state that is playing
  // Four frames play the 0.5 s clip to its end, passing the event at 0.25 s once. A restart by the
  // waiting trigger would have held the clip back or fired the event again.
  Frames(4, 0.125f);
  EXPECT_TRUE(animator->GetBool("Completed"));
  EXPECT_EQ(receiver->hits, 1);
  // Jumping elsewhere lets the waiting trigger fire again on the next frame.
  ASSERT_TRUE(animator->Play("Idle"));
  // Idle is a different state, so the transition from "Any" is allowed again and takes the trigger
  // that was left raised.
  Frame(0.125f);
  EXPECT_EQ(animator->currentState(), "Completed");
  EXPECT_FALSE(animator->GetBool("Completed"));
}

// Each row restarts its state and jumps straight to time t. Select at 0.625 wraps to 0.125,
// halfway to the 1.2 key, so the scale is 2 * 1.1 = 2.2. Completed at 0.125 is a quarter through
// the fade: 0.8 * 0.75 = 0.6. At 0.75 the one-shot clip holds its last key, 0.
TEST_F(AnimatorTest, TracksAtSampleTimesAreRelativeToTheRestPose) {
  // Scale pulse over the authored scale 2 (Select), then alpha fading over the rest
  // alpha that code set (Completed).
  struct Row {
    const char* state;
    float t;
    float scale;
    float alpha;
  };
  const Row rows[] = {
      {"Select", 0.0f, 2.0f, 0.8f},      {"Select", 0.125f, 2.2f, 0.8f}, {"Select", 0.25f, 2.4f, 0.8f},
      {"Select", 0.375f, 2.2f, 0.8f},    {"Select", 0.5f, 2.0f, 0.8f},   {"Select", 0.625f, 2.2f, 0.8f},
      {"Completed", 0.0f, 2.0f, 0.8f},   {"Completed", 0.125f, 2.0f, 0.6f},
      {"Completed", 0.25f, 2.0f, 0.4f},  {"Completed", 0.5f, 2.0f, 0.0f},
      {"Completed", 0.75f, 2.0f, 0.0f},
  };
  // An alpha other than 1 shows that the fade is multiplied in, and a green of 0.5 would reveal a
  // track that overwrote the whole colour.
  swatch->color = {1, 0.5f, 0.5f, 0.8f};
  animator->SetBool("Select", true);  // keeps the Select state from leaving by itself
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.state) + " at " + std::to_string(r.t));
    // Play has to start from the rest pose, not from what the last row left behind. Otherwise the
    // alpha would shrink from row to row: after 0.6, the next row would give 0.3 and not 0.4.
    ASSERT_TRUE(animator->Play(r.state));
    animator->Step(r.t);
    EXPECT_NEAR(scaleX(), r.scale, 1e-5f);
    EXPECT_NEAR(swatch->color.a, r.alpha, 1e-5f);
    EXPECT_FLOAT_EQ(swatch->color.g, 0.5f) << "an alpha track leaves the colour alone";
  }
}

TEST_F(AnimatorTest, ValuesChangedByCodeBecomeTheRest) {
  animator->SetTrigger("Completed");
  Frame(0.125f);
  // The first frame entered Completed at time 0; this one reaches 0.125 s, where the fade factor
  // is 0.75 over a rest alpha of 1.
  Frame(0.125f);
  EXPECT_NEAR(swatch->color.a, 0.75f, 1e-5f);
  // The animator last wrote 0.75, so a different value here must be taken as a new rest. At 0.25 s
  // the factor is 0.5, giving 0.5 * 0.5 = 0.25.
  swatch->color = {1, 1, 1, 0.5f};  // code tints the image between two frames
  Frame(0.125f);                    // t = 0.25: half of the new rest alpha
  EXPECT_NEAR(swatch->color.a, 0.25f, 1e-5f);

  marker->transform()->SetLocalScale({3, 3, 1});
  animator->SetBool("Select", true);
  animator->Play("Select");
  // The same rule for scale: the peak key 1.2 over the new rest of 3 gives 3.6, not the 2.4 of the
  // authored scale.
  animator->Step(0.25f);
  EXPECT_NEAR(scaleX(), 3.6f, 1e-5f);
}

// Covers events at the ends of a clip, across loops and on a frame boundary, where one could
// easily be missed or fired twice. Each case builds its own one-state animator in code.
TEST_F(AnimTest, ClipEventsFireOncePerPass) {
  struct Case {
    const char* name;
    bool loop;
    float eventTime;
    int frames;
    float dt;
    float longStep;  // one extra step of this many seconds, 0 for none
    // Includes the event at time 0 and those at loop boundaries. Four frames of 0.25 s with an
    // event at the start fire at 0, 0.5 and 1.0, so 3. One step of 1.5 s crosses 0.25, 0.75 and
    // 1.25, also 3.
    int expected;
  };
  // Clip length 0.5 s.
  const Case cases[] = {
      {"one-shot, event inside", false, 0.25f, 20, 0.1f, 0, 1},
      {"one-shot, event at the start", false, 0.0f, 10, 0.1f, 0, 1},
      {"one-shot, event at the end", false, 0.5f, 10, 0.1f, 0, 1},
      {"looping, 2 s", true, 0.25f, 20, 0.1f, 0, 4},
      {"looping, event at the start of each loop", true, 0.0f, 4, 0.25f, 0, 3},
      {"looping, one long step over three loops", true, 0.25f, 0, 0.1f, 1.5f, 3},
      {"looping, frame landing on the event", true, 0.25f, 4, 0.125f, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* o = SceneObject::Create(c.name);
    auto* a = o->AddComponent<Animator>();
    AnimState s;
    s.name = "Play";
    s.clip.duration = 0.5f;
    s.clip.loop = c.loop;
    s.clip.events.push_back({c.eventTime, "tick", {}});
    a->states.push_back(s);
    // The state was added after the component was created, so the animator is rebuilt to take it
    // up before the first frame.
    a->Rebuild();
    int fired = 0;
    // Added after Rebuild, yet the cases with an event at time 0 expect to hear it. Such an event
    // therefore has to wait for the first step.
    a->onClipEvent.AddListener([&fired](std::string) { ++fired; });
    Frames(c.frames, c.dt);
    if (c.longStep > 0) a->Step(c.longStep);
    EXPECT_EQ(fired, c.expected);
    // Removes the animator before the next case runs frames, and before `fired`, which its
    // listener holds by reference, goes out of scope.
    SceneObject::DestroyImmediate(o);
  }
}

TEST_F(AnimTest, ExitTimeAndUnscaledTime) {
  SceneObject* o = SceneObject::Create("Dialog");
  auto* a = o->AddComponent<Animator>();
  a->states = {AnimState{"Show", AnimClip{1.0f, false, 0, {}, {}}, 1}, AnimState{"Shown", {}, 1}};
  // No conditions, just an exit time: the transition is taken once the normalized time reaches
  // 1.0, the end of the one-second clip.
  a->transitions.push_back({"Show", "Shown", {}, true, 1.0f});
  a->updateMode = AnimUpdateMode::UnscaledTime;
  a->Rebuild();
  Time::timeScale = 0;  // a paused game still plays its unscaled animations
  // Three frames of 0.25 s give 0.75, just short of the exit time. The fourth reaches 1.0 and
  // changes state within that same frame.
  Frames(3, 0.25f);
  EXPECT_EQ(a->currentState(), "Show");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.75f);
  Frame(0.25f);
  EXPECT_EQ(a->currentState(), "Shown");

  a->updateMode = AnimUpdateMode::Normal;
  a->Play("Show");
  // Two seconds of frames would be twice what the exit time needs, but at time scale 0 the clip
  // gets no time at all.
  Frames(8, 0.25f);
  EXPECT_EQ(a->currentState(), "Show") << "scaled time stands still at time scale 0";
}

TEST_F(AnimTest, InitialisedOnlyWhileAwakeAndActive) {
  // Authored inactive, so the animator is loaded but not yet awake when the test first looks at
  // it.
  Load(R"({"objects": [{"name": "Hidden", "active": false,
                        "components": [{"type": "Animator", "states": [{"name": "Idle"}]}]}]})");
  // The second argument lets the search return an inactive object.
  SceneObject* o = SceneManager::Find("Hidden", true);
  auto* a = o->GetComponent<Animator>();
  EXPECT_FALSE(a->isInitialized());
  a->SetBool("Select", true);  // before Awake: kept without complaint
  o->SetActive(true);
  EXPECT_TRUE(a->isInitialized());
  // The value set before activation must survive initialisation; code may set a parameter on a
  // hidden object and then show it.
  EXPECT_TRUE(a->GetBool("Select"));
  o->SetActive(false);
  EXPECT_FALSE(a->isInitialized());
}

TEST_F(AnimTest, BrokenAuthoringIsLoggedAndSkipped) {
  LogCapture log;
  // Four faults in one animator: an unknown default state, a position key with a single number, an
  // unknown track property, and a transition to a missing state. Each must cost no more than its
  // own part.
  bool clean = LoadSceneJson(*SceneManager::ActiveScene(), Json::parse(R"({"objects": [{"name": "Broken", "components": [
    {"type": "Animator", "defaultState": "Nowhere",
     "states": [{"name": "A", "clip": {"duration": 1, "tracks": [
        {"property": "position", "keys": [{"time": 0, "value": [1]}, {"time": 1, "value": [0, 5]}]},
        {"property": "wobble", "keys": []}]}}],
     "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "kind": "true"}]}]}]}]})"),
                             "broken");
  EXPECT_FALSE(clean) << "the unknown property is a load error";
  // The animator exists in spite of the failed load: a false result means problems were found, not
  // that the object was left out.
  auto* a = SceneManager::Find("Broken")->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(1, Mentions(log, LogLevel::Error, "one of position, scale, rotation, color, alpha"));
  EXPECT_EQ(1, Mentions(log, LogLevel::Warning, "a position key needs [x, y] or [x, y, z]; key skipped"));
  EXPECT_EQ(1, Mentions(log, LogLevel::Warning, "no state \"Nowhere\"; starting in the first"));
  EXPECT_EQ(1, Mentions(log, LogLevel::Warning, "transition A -> B names an unknown state"));
  EXPECT_EQ(a->currentState(), "A");
  // "Go" appears in a transition's condition but not in a parameter list, and that transition was
  // dropped. It still counts as known, while "Typo" is used nowhere.
  a->SetBool("Go", true);
  a->SetBool("Typo", true);
  a->SetBool("Typo", false);
  EXPECT_EQ(Mentions(log, LogLevel::Warning, "no parameter or condition uses \"Typo\""), 1)
      << "logged once per name";
  EXPECT_EQ(Mentions(log, LogLevel::Warning, "\"Go\""), 0) << "a condition's parameter is known";
  // One second plays the clip to its end. The transition to B was dropped, so the state stays A
  // although "Go" is on, and the remaining key [0, 5] puts y at 5 over a rest of 0.
  Frames(2, 0.5f);
  EXPECT_EQ(a->currentState(), "A");
  EXPECT_NEAR(a->transform()->localPosition().y, 5.0f, 1e-5f) << "the valid key still plays";
}

TEST_F(AnimTest, InstantiatedCopiesBindTheirOwnObjects) {
  // The target ".:Receiver" names the Receiver on the animator's own object. Each copy must
  // resolve it to itself, or one copy's event would reach the other or the template.
  SceneObject* tpl = Templates::FromJson("Star", Json::parse(R"({"name": "Star", "components": [
    {"type": "Receiver"},
    {"type": "Animator", "states": [{"name": "Lit", "clip": {"duration": 0.25, "events": [
       {"time": 0.25, "name": "lit", "handler": [{"target": ".:Receiver", "handler": "HitWith", "arg": "x"}]}]}}]}]})"),
                                         "star");
  ASSERT_NE(tpl, nullptr);
  SceneObject* a = Instantiate(tpl);
  SceneObject* b = Instantiate(tpl);
  // Runs to 0.375 s, past the event at 0.25, which is also the end of the clip. Each copy gets the
  // authored argument once, and the template does not play.
  Frames(3, 0.125f);
  EXPECT_EQ(a->GetComponent<Receiver>()->args, std::vector<std::string>{"x"});
  EXPECT_EQ(b->GetComponent<Receiver>()->args, std::vector<std::string>{"x"});
  EXPECT_TRUE(tpl->GetComponent<Receiver>()->args.empty());
}

// A decoration: a pulse of a child that plays twice each time its card is centred.
TEST_F(AnimTest, ALimitedLoopComesToRestAndStartsOverOnReentry) {
  // `idle` starts true, so the card rests in Idle until code clears it. The track's path aims at
  // the child Picture, while the animator sits on Card.
  Load(R"({"objects": [{"name": "Card", "components": [{"type": "Animator",
     "parameters": [{"name": "idle", "value": true}],
     "states": [{"name": "Idle"},
                {"name": "Centred", "clip": {"duration": 1, "loop": true, "loops": 2, "tracks": [
                   {"property": "scale", "path": "Picture",
                    "keys": [{"time": 0, "value": [1]}, {"time": 0.5, "value": [2]}, {"time": 1, "value": [1]}]}]}}],
     "transitions": [{"from": "Any", "to": "Centred", "conditions": [{"parameter": "idle", "kind": "false"}]},
                     {"from": "Any", "to": "Idle", "conditions": [{"parameter": "idle", "kind": "true"}]}]}],
   "children": [{"name": "Picture"}]}]})");
  SceneObject* card = SceneManager::Find("Card");
  auto* a = card->GetComponent<Animator>();
  Transform* picture = card->Find("Picture")->transform();
  auto scale = [&] { return picture->localScale().x; };

  a->SetBool("idle", false);
  Frame(0.25f);  // enters Centred
  // The entry frame stood at time 0, so two more reach 0.5 s, the key of 2. Four more reach 1.5 s,
  // the same point of the second loop, and the last two reach 2.0 s, where both loops are done.
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(scale(), 2.0f) << "the top of the first beat";
  Frames(4, 0.25f);
  EXPECT_FLOAT_EQ(scale(), 2.0f) << "the second beat";
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(scale(), 1.0f) << "two beats played: at rest on the last pose";
  // The version would change even if the same scale were written again, so comparing it catches
  // needless writes that the scale check cannot see.
  unsigned version = picture->version();
  Frames(10, 0.25f);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_EQ(picture->version(), version) << "a resting clip writes nothing";
  // Normalized time counts whole passes, so it stops at 2 when both are done and does not wrap
  // back to 0.
  EXPECT_FLOAT_EQ(a->normalizedTime(), 2.0f);

  // Centred again after a swipe: the count starts over.
  a->SetBool("idle", true);
  // A frame in Idle is needed between the two values. With both set before one frame, the animator
  // would never leave Centred and the loop count would not restart.
  Frame(0.25f);
  a->SetBool("idle", false);
  Frame(0.25f);
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(scale(), 2.0f);

  // The animated child replaced by another of the same name: the new one pulses.
  SceneObject::DestroyImmediate(card->Find("Picture"));
  // `picture` and the `scale` lambda refer to the destroyed child from here on, so the new
  // transform is read directly. The clip was at 0.5 s and four frames take it to 1.5 s, the second
  // peak, with the path now found on the new child.
  Transform* other = SceneObject::Create("Picture", card)->transform();
  Frames(4, 0.25f);
  EXPECT_FLOAT_EQ(other->localScale().x, 2.0f);
}

}  // namespace
