// Tweens as routines of their owner: eased values per frame, completion, and stopping with
// the owner.
#include "tests/engine/anim/anim_fixture.h"

#include "engine/anim/tween.h"

using namespace engine;
using animtest::AnimTest;
using animtest::Receiver;

namespace {

// Drives tweens frame by frame and checks the value written, the completion count and whether the
// handle is still active. A tween reads its start through a getter, writes through a setter and
// belongs to a component, here usually a Receiver on a fresh object, whose end stops it without
// completing. FadeOut captures its Faded by reference in the callbacks, so that struct has to
// outlive the tween's last step.
struct Faded {
  float alpha = 1;
  int completed = 0;
};

TweenHandle FadeOut(Component* owner, Faded& f, float duration) {
  return Tween::To(
             owner, [&f] { return f.alpha; }, [&f](float a) { f.alpha = a; }, 0.0f, duration)
      .OnComplete([&f] { ++f.completed; });
}

TEST_F(AnimTest, TweenFollowsItsEaseAndLandsOnTheTarget) {
  struct Case {
    Ease ease;
    std::vector<float> expected;  // after each frame of 0.25 s over a 1 s tween from 0 to 10
  };
  // OutQuad is 1 - (1 - t)^2, so a quarter of the way gives 1 - 0.5625 = 0.4375, or 4.375 of 10.
  // OutBack runs past the target and comes back, hence the values above 10.
  const Case cases[] = {
      {Ease::OutQuad, {4.375f, 7.5f, 9.375f, 10}},
      {Ease::Linear, {2.5f, 5, 7.5f, 10}},
      {Ease::InOutQuad, {1.25f, 5, 8.75f, 10}},
      {Ease::OutBack, {8.1741f, 10.8770f, 10.6414f, 10}},
  };
  auto* owner = SceneObject::Create("Panel")->AddComponent<Receiver>();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    float v = 0;
    int done = 0;
    TweenHandle h = Tween::To(owner, [&v] { return v; }, [&v](float x) { v = x; }, 10, 1.0f, c.ease)
                        .OnComplete([&done] { ++done; });
    EXPECT_FLOAT_EQ(v, 0) << "nothing moves before the next frame";
    for (float e : c.expected) {
      // Checked before each frame, so the tween must still be active after three frames and end in
      // the fourth.
      EXPECT_TRUE(h.IsActive());
      Frame(0.25f);
      EXPECT_NEAR(v, e, 1e-3f);
    }
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_FALSE(h.IsActive());
    Frames(3, 0.25f);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(AnimTest, TweenDefaultEaseIsOutQuadFromTheCurrentValue) {
  auto* owner = SceneObject::Create("Panel")->AddComponent<Receiver>();
  Faded f;
  f.alpha = 0.8f;
  FadeOut(owner, f, 0.5f);
  Frame(0.25f);
  EXPECT_NEAR(f.alpha, 0.8f * (1 - EaseValue(Ease::OutQuad, 0.5f)), 1e-6f);
  // The literal pins the curve without relying on EaseValue: halfway, 0.8 * (1 - 0.75) = 0.2.
  EXPECT_NEAR(f.alpha, 0.2f, 1e-6f);
}

TEST_F(AnimTest, TweenStopsWithItsOwner) {
  struct Case {
    const char* name;
    void (*end)(SceneObject*);
  };
  const Case cases[] = {
      {"destroyed", [](SceneObject* o) { SceneObject::Destroy(o); }},
      {"destroyed at once", [](SceneObject* o) { SceneObject::DestroyImmediate(o); }},
      {"deactivated", [](SceneObject* o) { o->SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* o = SceneObject::Create("Panel");
    Faded f;
    TweenHandle h = FadeOut(o->AddComponent<Receiver>(), f, 1.0f);
    Frame(0.25f);
    float seen = f.alpha;
    c.end(o);
    // Six frames are 1.5 s, longer than the 1 s tween, so one that lived on would have reached 0
    // and completed.
    Frames(6, 0.25f);
    EXPECT_FLOAT_EQ(f.alpha, seen) << "no step after the owner went";
    EXPECT_EQ(f.completed, 0);
    EXPECT_FALSE(h.IsActive());
    h.Kill(true);  // killing a stopped tween does nothing
    EXPECT_EQ(f.completed, 0);
  }
}

TEST_F(AnimTest, TweenKillAndTime) {
  auto* owner = SceneObject::Create("Panel")->AddComponent<Receiver>();
  Faded f;
  TweenHandle h = FadeOut(owner, f, 1.0f);
  Frame(0.25f);
  h.Kill();
  Frame(0.25f);
  EXPECT_NEAR(f.alpha, 1 - 0.4375f, 1e-6f);
  EXPECT_EQ(f.completed, 0);

  Faded g;
  // Kill(true) jumps to the target and completes, while the plain Kill above left the value at
  // 0.5625 with no completion.
  FadeOut(owner, g, 1.0f).Kill(true);
  EXPECT_FLOAT_EQ(g.alpha, 0);
  EXPECT_EQ(g.completed, 1);

  // A paused game: scaled tweens wait, unscaled ones run.
  Time::timeScale = 0;
  Faded scaled, unscaled;
  FadeOut(owner, scaled, 0.5f);
  FadeOut(owner, unscaled, 0.5f).SetUnscaled(true);
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(scaled.alpha, 1);
  EXPECT_FLOAT_EQ(unscaled.alpha, 0);
  EXPECT_EQ(unscaled.completed, 1);
}

TEST_F(AnimTest, TweenThatCantRunLandsAtOnce) {
  SceneObject* hidden = SceneObject::Create("Hidden");
  auto* owner = hidden->AddComponent<Receiver>();
  hidden->SetActive(false);
  Faded a, b, c;
  TweenHandle h = FadeOut(owner, a, 1.0f);  // inactive owner
  FadeOut(SceneObject::Create("Panel")->AddComponent<Receiver>(), b, 0.0f);  // no duration
  FadeOut(nullptr, c, 1.0f);                                                  // no owner
  // No frame runs in this test, so each value and its completion must be in place when FadeOut
  // returns, although OnComplete is attached after To.
  for (Faded* f : {&a, &b, &c}) {
    EXPECT_FLOAT_EQ(f->alpha, 0);
    EXPECT_EQ(f->completed, 1);
  }
  EXPECT_FALSE(h.IsActive());
}

}  // namespace
