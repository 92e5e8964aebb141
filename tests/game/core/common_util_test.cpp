// Conversions and tree searches shared by the game.
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "game/core/colors.h"
#include "game/core/common_util.h"
#include "tests/support/headless.h"

using namespace scrivlet;
using namespace engine;

namespace {

TEST(CommonUtil, Conversions) {
  EXPECT_EQ(CommonUtil::IntToString(0), "00");
  EXPECT_EQ(CommonUtil::IntToString(7), "07");
  EXPECT_EQ(CommonUtil::IntToString(10), "10");
  // 9 is cast in to reach the fallback: a value that is no star count gives -1, while the opposite
  // direction falls back to ZERO, as 4 does below.
  EXPECT_EQ(CommonUtil::ShapeStarsNumberEnumToIntNumber(static_cast<StarsNumber>(9)), -1);
  EXPECT_EQ(CommonUtil::IntNumberToShapeStarsNumberEnum(3), StarsNumber::THREE);
  EXPECT_EQ(CommonUtil::IntNumberToShapeStarsNumberEnum(4), StarsNumber::ZERO);
  EXPECT_TRUE(CommonUtil::ZeroOneToTrueFalseBool(1));
  // 2 is false here, unlike C++'s own conversion, where any nonzero int is true.
  EXPECT_FALSE(CommonUtil::ZeroOneToTrueFalseBool(2));
  EXPECT_EQ(CommonUtil::GradientToColor(nullptr), Colors::whiteColor);
  Gradient g = CommonUtil::ColorToGradient({1, 0, 0, 0.5f});
  // The alpha of 0.5 passed in is not kept: the sampled colour is opaque.
  EXPECT_EQ(g.Evaluate(0.3f), Color(1, 0, 0, 1));
  // x is (0 + 2) / 2 = 1 and y is (0 + 4) / 2 = 2; the z values drop out.
  EXPECT_EQ(CommonUtil::GetCentroid({{0, 0, 5}, {2, 4, -1}}), Vec2(1, 2));
}

TEST(CommonUtil, TagSearches) {
  testsupport::ProcessStateGuard reset;
  SceneObject* parent = SceneObject::Create("parent");
  for (const char* n : {"Group-2", "Group-10", "Group-1"}) {
    SceneObject* o = SceneObject::Create(n, parent);
    o->tag = "Group";
  }
  SceneObject::Create("other", parent)->tag = "Fill";
  EXPECT_EQ(CommonUtil::FindChildByTag(parent, ""), nullptr);
  EXPECT_EQ(CommonUtil::FindChildByTag(parent, "Fill")->name, "other");
  EXPECT_EQ(CommonUtil::FindChildrenByTag(parent, "Group").size(), 3u);
  // This search takes no parent, so a tagged object left by another test would upset the count.
  auto sorted = CommonUtil::FindSceneObjectsOfTag("Group");
  ASSERT_EQ(sorted.size(), 3u);
  // Names sort as text, so Group-10 comes before Group-2. Creation order was 2, 10, 1 and can't
  // pass by chance.
  EXPECT_EQ(sorted[0]->name, "Group-1");
  EXPECT_EQ(sorted[1]->name, "Group-10");
  EXPECT_EQ(sorted[2]->name, "Group-2");
  CommonUtil::DisableChildern(parent);
  EXPECT_TRUE(CommonUtil::FindSceneObjectsOfTag("Group").empty());
}

}  // namespace
