// Transform hierarchy and rect transform maths.
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "tests/support/headless.h"

using namespace engine;

namespace {

// Checks where transforms and rect transforms end up in the world, with expected numbers worked
// out by hand. Objects are placed through local values, parents, anchors and offsets, then read
// back as world positions or corners. Several tests change a parent afterwards and read the child
// again, since its world placement derives from the parent's.
class Transforms : public testsupport::ProcessStateTest {};

// Rotation leaves small rounding errors in floats, so each axis is compared with a tolerance.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(Transforms, WorldPlacementThroughRotatedScaledParents) {
  SceneObject* p = SceneObject::Create("p");
  p->transform()->SetLocalPosition({10, 0, 0});
  p->transform()->SetLocalRotation(ZRotation(90));
  p->transform()->SetLocalScale({2, 2, 1});
  SceneObject* c = SceneObject::Create("c", p);
  c->transform()->SetLocalPosition({1, 0, 0});
  // Scale applies first, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), turns by 90
  // degrees to (0, 2, 0) and moves to (10, 2, 0).
  ExpectNear(c->transform()->position(), {10, 2, 0});
  ExpectNear(c->transform()->lossyScale(), {2, 2, 1});
  EXPECT_NEAR(c->transform()->eulerAngles().z, 90, 1e-3);
  ExpectNear(c->transform()->InverseTransformPoint({10, 2, 0}), {0, 0, 0});

  // Moving the parent moves the child (cached matrices are refreshed).
  p->transform()->SetPosition({0, 0, 0});
  ExpectNear(c->transform()->position(), {0, 2, 0});
}

TEST_F(Transforms, ReparentingKeepsOrResetsWorldPlacement) {
  SceneObject* a = SceneObject::Create("a");
  a->transform()->SetLocalPosition({5, 5, 0});
  a->transform()->SetLocalScale({2, 2, 2});
  SceneObject* b = SceneObject::Create("b");
  b->transform()->SetLocalPosition({1, 1, 0});
  // With true the world placement stays and the local values are recomputed: (1 - 5) / 2 = -2 for
  // position and 1 / 2 = 0.5 for scale.
  b->SetParent(a, true);
  ExpectNear(b->transform()->position(), {1, 1, 0});
  ExpectNear(b->transform()->localPosition(), {-2, -2, 0});
  ExpectNear(b->transform()->localScale(), {0.5f, 0.5f, 0.5f});
  SceneObject* c = SceneObject::Create("c");
  c->transform()->SetLocalPosition({1, 1, 0});
  // With false the local values stay and the object moves: 5 + 2 * 1 = 7.
  c->SetParent(a, false);
  ExpectNear(c->transform()->position(), {7, 7, 0});
  // Sibling order.
  EXPECT_EQ(c->siblingIndex(), 1);
  c->transform()->SetAsFirstSibling();
  EXPECT_EQ(a->child(0), c);
  // Never under its own descendant.
  a->SetParent(c);
  // The request would form a loop, as c is already a child of a, so it is ignored and a remains a
  // root.
  EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(Transforms, RectTransformAnchorsPivotsAndOffsets) {
  SceneObject* canvas = SceneObject::Create("canvas", nullptr, true);
  // The canvas is centred on the origin, so its edges lie at -960 and 960 across and at -540 and
  // 540 up.
  canvas->rectTransform()->SetSizeDelta({1920, 1080});
  struct Case {
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect expectedWorld;  // lower-left corner and size in the canvas's space
  };
  // The size is the span between the anchors plus sizeDelta. In the fourth case the anchors cover
  // the canvas, so 1920 - 40 = 1880 wide, and the centred pivot shares the loss between both
  // sides: -960 + 20 = -940. In the third case the pivot is the top right corner, so the lower
  // left one is a full size away from it.
  std::vector<Case> cases = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}},
      {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {-960 + 10, -540 + 20, 100, 50}},
      {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 100}, {960 - 200, 540 - 100, 200, 100}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {-940, -520, 1880, 1040}},
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 120}, {-960, -540 + 30, 1920, 120}},
  };
  for (auto& c : cases) {
    SceneObject* o = SceneObject::Create("o", canvas, true);
    RectTransform* r = o->rectTransform();
    r->SetAnchors(c.anchorMin, c.anchorMax);
    r->SetPivot(c.pivot);
    r->SetSizeDelta(c.sizeDelta);
    r->SetAnchoredPosition(c.anchored);
    auto corners = r->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, c.expectedWorld.x, 1e-3);
    EXPECT_NEAR(corners[0].y, c.expectedWorld.y, 1e-3);
    // Corners 0 and 2 are diagonal opposites, lower left and upper right, so their difference is
    // the size.
    EXPECT_NEAR(corners[2].x - corners[0].x, c.expectedWorld.width, 1e-3);
    EXPECT_NEAR(corners[2].y - corners[0].y, c.expectedWorld.height, 1e-3);
  }
  // Offsets move the edges; a parent resize moves stretched children with it.
  SceneObject* o = SceneObject::Create("stretch", canvas, true);
  RectTransform* r = o->rectTransform();
  r->SetAnchors({0, 0}, {1, 1});
  // Each offset is measured from its own anchor: the left edge moves in by 10 and the right by 30,
  // which takes 40 off the width; 20 and 40 take 60 off the height.
  r->SetOffsetMin({10, 20});
  r->SetOffsetMax({-30, -40});
  EXPECT_EQ(r->rect().width, 1920 - 40);
  EXPECT_EQ(r->rect().height, 1080 - 60);
  canvas->rectTransform()->SetSizeDelta({1000, 1000});
  // Nothing was set on r since the resize. The offsets are kept, so the width follows the canvas
  // to 960 and the left edge sits at -490.
  EXPECT_EQ(r->rect().width, 1000 - 40);
  EXPECT_NEAR(r->GetWorldCorners()[0].x, -500 + 10, 1e-3);
}

}  // namespace
