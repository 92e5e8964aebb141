// A decorative spin: smooth by default, or turned in whole steps that keep its speed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/scene.h"
#include "game/core/small_components.h"
#include "tests/support/headless.h"

namespace {

using namespace engine;
using scrivlet::Rotate;

class RotateTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(headless.Start(320, 180));
    // The scene is empty; each case adds its own spinning object.
    SceneManager::RegisterScene("Spin", [](Scene&) {});
    SceneManager::LoadScene("Spin");
    Frames(1);
  }
};

TEST_F(RotateTest, TurnsEveryFrameOrInWholeStepsAtTheSameSpeed) {
  struct Case {
    const char* name;
    float step;
    // Speed 12 turns 12 degrees in these 60 frames: 0.2 a frame when smooth, or 12 / 3 = 4 jumps
    // in steps of 3.
    int changes;  // over one second at 60 frames a second
  } cases[] = {{"smooth", 0, 60}, {"steps of 3 degrees", 3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* spin = SceneObject::Create("Star")->AddComponent<Rotate>();
    spin->speed = 12;
    spin->step = c.step;
    Frames(1);  // Start
    float last = spin->transform()->localEulerAngles().z, start = last;
    int changes = 0;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      float now = spin->transform()->localEulerAngles().z;
      if (now != last) ++changes;
      last = now;
    }
    EXPECT_NEAR(changes, c.changes, 1);
    // Adding 360 before the remainder handles a wrap: from 355 to 7 gives 7 - 355 + 360 = 12. The
    // tolerance includes one step because a jump may fall just outside the measured second.
    EXPECT_NEAR(std::fmod(last - start + 360.0f, 360.0f), 12.0f, c.step + 0.5f);
  }
}

}  // namespace
