// The star bar's rating bands and its falling stars: each lost star falls once per run, as
// a tumbling copy under the top canvas that goes away by itself.
#include "engine/anim/particle_emitter.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/colors.h"
#include "game/core/small_components.h"
#include "tests/game/rating/star_bar_scene.h"

namespace menustest {
namespace {

using namespace scrivlet;

// The period is 10, so the fill is 1 - t / 30 and stops at 0: t = 10 leaves 2/3, t = 95 leaves
// nothing. The limits 10 and 20 still belong to the better band. The cases share one bar and
// `fallen` is a running total, so they have to stay in order of time.
TEST_F(StarBar, TimeBandsRateAndEachLostStarFallsOnce) {
  struct Case {
    float t;
    StarsNumber stars;
    float fill;
    Color color;
    int fallen;  // copies under the top canvas so far
    bool thirdOn, secondOn;
  };
  const Case cases[] = {
      {0, StarsNumber::THREE, 1, Colors::whiteColor, 0, true, true},
      {10, StarsNumber::THREE, 2.0f / 3, Colors::whiteColor, 0, true, true},
      {10.01f, StarsNumber::TWO, 1 - 10.01f / 30, Colors::yellowColor, 1, false, true},
      {20, StarsNumber::TWO, 1.0f / 3, Colors::yellowColor, 1, false, true},
      {20.01f, StarsNumber::ONE, 1 - 20.01f / 30, Colors::redColor, 2, false, false},
      {30, StarsNumber::ONE, 0, Colors::redColor, 2, false, false},
      {95, StarsNumber::ONE, 0, Colors::redColor, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    bar->ApplyRating(c.t, 10);
    EXPECT_EQ(bar->starsNumber, c.stars);
    EXPECT_NEAR(bar->progressImage->fillAmount(), c.fill, 1e-4f);
    EXPECT_EQ(bar->progressImage->color, c.color);
    EXPECT_EQ(Fallen(), c.fallen);
    EXPECT_EQ(bar->levelStars[2]->sprite == bar->starOn, c.thirdOn);
    EXPECT_EQ(bar->levelStars[1]->sprite == bar->starOn, c.secondOn);
    EXPECT_TRUE(bar->levelStars[0]->sprite == bar->starOn) << "a timed level never rates below one star";
  }
  // A new run (the timer's Run, the reset button) lets them fall again.
  bar->ResetDropFlags();
  // No frame has run since the first drops, so their two copies are still under the canvas and one
  // new copy makes three.
  bar->ApplyRating(25, 10);
  EXPECT_EQ(Fallen(), 3) << "straight into the last band: only the second star falls";
}

TEST_F(StarBar, AFallingStarTumblesAwayAndIsGoneThreeSecondsLater) {
  // 15 lies between one period and two, so the third star is the only one lost.
  bar->ApplyRating(15, 10);
  ASSERT_EQ(Fallen(), 1);
  SceneObject* star = SceneManager::Find("TopCanvas")->child(0);
  // The Ref turns false once the star is destroyed, which the raw pointer cannot show; `star` must
  // not be used after the long Run below.
  Ref<SceneObject> ref(star);
  EXPECT_EQ(star->GetComponent<Image>()->sprite, bar->starOn);
  EXPECT_FALSE(star->GetComponent<Rotate>()->enabled());
  auto* body = star->GetComponent<Rigidbody2D>();
  EXPECT_EQ(body->bodyType, RigidbodyType2D::Dynamic);
  EXPECT_TRUE(star->GetComponentInChildren<ParticleEmitter>()->emitting) << "its trail";
  EXPECT_TRUE(bar->levelStars[2]->gameObject()->activeSelf()) << "the bar keeps its own star";
  Vec3 from = star->transform()->position();
  Frames(2);
  EXPECT_GT(body->velocity().x, 0) << "pushed to the right";
  EXPECT_NE(body->angularVelocity(), 0) << "and spun";
  EXPECT_GT(star->transform()->position().x, from.x);
  Run(3.1f);
  EXPECT_FALSE(ref) << "gone after three seconds";
}

// On a visible bar a time of 25 would drop a star. With the parent canvas inactive the rating
// still goes down to one star, but no copy is made, and asking for a drop of a null star gives
// null.
TEST_F(StarBar, AHiddenBarDropsNothing) {
  SceneManager::Find("Canvas")->SetActive(false);
  bar->ApplyRating(25, 10);
  EXPECT_EQ(bar->starsNumber, StarsNumber::ONE);
  EXPECT_EQ(Fallen(), 0);
  EXPECT_EQ(bar->DropStarEffect(nullptr), nullptr);
}

}  // namespace
}  // namespace menustest
