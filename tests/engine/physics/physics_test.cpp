// Colliders, queries and bodies on the real Box2D world, with real scene objects.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/loader.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "tests/support/headless.h"

using namespace engine;

namespace {

// Starts each test in an empty active scene with the physics components registered, so the objects
// a test makes are the only ones its queries can find.
class Physics : public testsupport::ProcessStateTest {
 protected:
  void SetUp() override {
    ProcessStateTest::SetUp();
    RegisterPhysicsComponents();
    SceneManager::RegisterScene("Empty", [](Scene&) {});
    SceneManager::LoadScene("Empty");
  }

  // Position, rotation about z and scale are local, so with a parent given they combine with the
  // parent's own transform.
  static SceneObject* Make(const std::string& name, Vec3 pos = {0, 0, 0}, float degrees = 0,
                           Vec3 scale = {1, 1, 1}, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform()->SetLocalPosition(pos);
    o->transform()->SetLocalEulerAngles({0, 0, degrees});
    o->transform()->SetLocalScale(scale);
    return o;
  }
  // The default step is 1/60 s, so Steps(60) is one simulated second.
  static void Steps(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) Physics2D::Step(dt);
  }
};

// The do/while makes the two checks one statement. Both arguments are evaluated twice, so they
// must have no side effects, and a point is written Vec2(x, y) rather than in braces, because the
// preprocessor would split a braced list at its comma.
#define EXPECT_VEC2_NEAR(a, b, tol)      \
  do {                                   \
    EXPECT_NEAR((a).x, (b).x, tol) << #a; \
    EXPECT_NEAR((a).y, (b).y, tol) << #a; \
  } while (0)

// ------------------------------------------------------------ shapes under transforms

std::vector<Vec2> LShape() { return {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}; }

// One shape under one transform and one query point. The collider is added after the object has
// been placed.
struct ShapeCase {
  const char* what;
  std::function<void(SceneObject*)> addCollider;
  Vec3 position;
  float degrees;
  Vec3 scale;
  Vec2 point;
  bool inside;
  Vec2 closest;  // equals `point` when inside
};

void Circle(SceneObject* o, float r) { o->AddComponent<CircleCollider2D>()->radius = r; }
// edgeRadius grows the box outward: size {2, 1} with radius 0.5 reaches x = 1.5, not 1.
void Box(SceneObject* o, Vec2 size, float edgeRadius = 0) {
  auto* b = o->AddComponent<BoxCollider2D>();
  b->size = size;
  b->edgeRadius = edgeRadius;
}
void Polygon(SceneObject* o, std::vector<Vec2> pts) { o->AddComponent<PolygonCollider2D>()->points = pts; }
// r is the distance the line reaches to either side, so it is half the thickness.
void Edge(SceneObject* o, std::vector<Vec2> pts, float r) {
  auto* e = o->AddComponent<EdgeCollider2D>();
  e->points = pts;
  e->edgeRadius = r;
}

// Every case asks the same question in four ways, and the answers must agree: OverlapPoint,
// ClosestPoint, Distance and a ray without direction.
TEST_F(Physics, PointQueryAndClosestPointOnEachShapeUnderTransforms) {
  using std::placeholders::_1;
  const Vec3 one{1, 1, 1};
  // Two of the less obvious numbers. A circle of radius 1 under scale {2, 0.5} takes the larger
  // factor and stays round, so (0, 1.9) is inside and (0, 2.5) is nearest to (0, 2). For the
  // rounded box the corner of the core is (1, 0.5); the point (1.4, 0.9) is 0.566 away from it,
  // more than the radius of 0.5, and the nearest point is the corner plus 0.5 along the diagonal,
  // (1.353553, 0.853553).
  const std::vector<ShapeCase> cases = {
      {"circle moved, inside", [](auto* o) { Circle(o, 1); }, {5, 3, 0}, 0, one, {5.5f, 3}, true, {5.5f, 3}},
      {"circle moved, outside", [](auto* o) { Circle(o, 1); }, {5, 3, 0}, 0, one, {8, 3}, false, {6, 3}},
      {"circle takes the larger scale", [](auto* o) { Circle(o, 1); }, {0, 0, 0}, 0, {2, 0.5f, 1}, {0, 1.9f}, true, {0, 1.9f}},
      {"circle scaled, outside", [](auto* o) { Circle(o, 1); }, {0, 0, 0}, 0, {2, 0.5f, 1}, {0, 2.5f}, false, {0, 2}},
      {"circle offset rotates with the object",
       [](auto* o) { o->template AddComponent<CircleCollider2D>()->offset = {1, 0}; }, {0, 0, 0}, 90, one, {0, 1.4f}, true, {0, 1.4f}},
      {"box rotated, inside", [](auto* o) { Box(o, {2, 1}); }, {0, 0, 0}, 90, one, {0, 0.9f}, true, {0, 0.9f}},
      {"box rotated, outside", [](auto* o) { Box(o, {2, 1}); }, {0, 0, 0}, 90, one, {0.9f, 0}, false, {0.5f, 0}},
      {"box stretched, inside", [](auto* o) { Box(o, {2, 1}); }, {0, 0, 0}, 0, {2, 0.5f, 1}, {1.9f, 0.2f}, true, {1.9f, 0.2f}},
      {"box stretched, beside", [](auto* o) { Box(o, {2, 1}); }, {0, 0, 0}, 0, {2, 0.5f, 1}, {0, 0.3f}, false, {0, 0.25f}},
      {"box stretched, off a corner", [](auto* o) { Box(o, {2, 1}); }, {0, 0, 0}, 0, {2, 0.5f, 1}, {3, 1}, false, {2, 0.25f}},
      {"rounded box, in the rounding", [](auto* o) { Box(o, {2, 1}, 0.5f); }, {0, 0, 0}, 0, one, {1.4f, 0}, true, {1.4f, 0}},
      {"rounded box, past a rounded corner", [](auto* o) { Box(o, {2, 1}, 0.5f); }, {0, 0, 0}, 0, one, {1.4f, 0.9f}, false, {1.353553f, 0.853553f}},
      {"concave polygon, inside an arm", [](auto* o) { Polygon(o, LShape()); }, {0, 0, 0}, 0, one, {0.5f, 1.5f}, true, {0.5f, 1.5f}},
      {"concave polygon, in the notch", [](auto* o) { Polygon(o, LShape()); }, {0, 0, 0}, 0, one, {1.6f, 1.4f}, false, {1.6f, 1}},
      {"concave polygon rotated, inside", [](auto* o) { Polygon(o, LShape()); }, {0, 0, 0}, 90, one, {-1.5f, 0.5f}, true, {-1.5f, 0.5f}},
      {"concave polygon rotated, in the notch", [](auto* o) { Polygon(o, LShape()); }, {0, 0, 0}, 90, one, {-1.4f, 1.6f}, false, {-1, 1.6f}},
      {"concave polygon mirrored, inside", [](auto* o) { Polygon(o, LShape()); }, {0, 0, 0}, 0, {-1, 1, 1}, {-0.5f, 1.5f}, true, {-0.5f, 1.5f}},
      {"concave polygon mirrored, in the notch", [](auto* o) { Polygon(o, LShape()); }, {0, 0, 0}, 0, {-1, 1, 1}, {-1.6f, 1.4f}, false, {-1.6f, 1}},
      {"thick line, within its radius", [](auto* o) { Edge(o, {{-1, 0}, {1, 0}}, 0.25f); }, {0, 0, 0}, 0, one, {0.5f, 0.2f}, true, {0.5f, 0.2f}},
      {"thick line, beside it", [](auto* o) { Edge(o, {{-1, 0}, {1, 0}}, 0.25f); }, {0, 0, 0}, 0, one, {0.5f, 0.3f}, false, {0.5f, 0.25f}},
      {"thick line, past its end", [](auto* o) { Edge(o, {{-1, 0}, {1, 0}}, 0.25f); }, {0, 0, 0}, 0, one, {1.5f, 0}, false, {1.25f, 0}},
      {"thick line scaled, radius scales too", [](auto* o) { Edge(o, {{-1, 0}, {1, 0}}, 0.25f); }, {0, 0, 0}, 0, {2, 2, 1}, {1.9f, 0.45f}, true, {1.9f, 0.45f}},
      {"thick line scaled, beside it", [](auto* o) { Edge(o, {{-1, 0}, {1, 0}}, 0.25f); }, {0, 0, 0}, 0, {2, 2, 1}, {0, 1}, false, {0, 0.5f}},
      {"thick line rotated", [](auto* o) { Edge(o, {{-1, 0}, {1, 0}}, 0.25f); }, {0, 0, 0}, 90, one, {1, 0.5f}, false, {0.25f, 0.5f}},
      {"bent chain, along the first leg", [](auto* o) { Edge(o, {{0, 0}, {1, 0}, {1, 1}}, 0.1f); }, {0, 0, 0}, 0, one, {0.5f, 0.05f}, true, {0.5f, 0.05f}},
      {"bent chain, nearest the second leg", [](auto* o) { Edge(o, {{0, 0}, {1, 0}, {1, 1}}, 0.1f); }, {0, 0, 0}, 0, one, {0.7f, 0.4f}, false, {0.9f, 0.4f}},
      {"one-point line is a disc", [](auto* o) { Edge(o, {{0, 0}}, 0.5f); }, {2, 0, 0}, 0, one, {2, 0.6f}, false, {2, 0.5f}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* o = Make(c.what, c.position, c.degrees, c.scale);
    c.addCollider(o);
    auto* col = o->GetComponent<Collider2D>();
    EXPECT_EQ(col->OverlapPoint(c.point), c.inside);
    EXPECT_VEC2_NEAR(col->ClosestPoint(c.point), c.closest, 1e-3f);
    // Inside the shape closest equals point, so the expected distance is 0.
    EXPECT_NEAR(col->Distance(c.point), glm::length(c.closest - c.point), 1e-3f);
    // A zero direction turns the ray into a point query, which hits exactly when the point is
    // inside and reports the point itself.
    RaycastHit2D hit = Physics2D::Raycast(c.point, {0, 0});
    EXPECT_EQ(static_cast<bool>(hit), c.inside);
    if (hit) {
      EXPECT_EQ(hit.collider.Get(), col);
      EXPECT_VEC2_NEAR(hit.point, c.point, 1e-6f);
    }
    // The shapes of different cases overlap in space, so one left behind would answer the next
    // case's ray.
    SceneObject::DestroyImmediate(o);
  }
  // Each immediate destroy must have taken its body out of the world as well.
  EXPECT_EQ(Physics2D::BodyCount(), 0);
}

TEST_F(Physics, SkewedAndNestedTransforms) {
  // A child under a rotated, scaled parent: a circle of radius 0.5 one unit along the
  // parent's x, which points up: centre (10, 2), radius 1.
  SceneObject* parent = Make("parent", {10, 0, 0}, 90, {2, 2, 1});
  SceneObject* child = Make("child", {1, 0, 0}, 0, {1, 1, 1}, parent);
  Circle(child, 0.5f);
  auto* circle = child->GetComponent<Collider2D>();
  EXPECT_TRUE(circle->OverlapPoint({10, 2.9f}));
  // Straight above the centre, the nearest point is the top of the circle, 2 + 1 = 3.
  EXPECT_VEC2_NEAR(circle->ClosestPoint({10, 4}), Vec2(10, 3), 1e-3f);

  // A rotated square under a non-uniformly scaled parent becomes a rhombus with corners
  // (+-sqrt2, 0) and (0, +-sqrt2/2).
  SceneObject* stretch = Make("stretch", {0, 0, 0}, 0, {2, 1, 1});
  // The 45 degree turn puts the corners at 0.70711 on both axes, and only then does the parent
  // double x. That order gives a skewed shape which no single rotation and scale of a box could
  // produce.
  SceneObject* diamond = Make("diamond", {0, 0, 0}, 45, {1, 1, 1}, stretch);
  Box(diamond, {1, 1});
  auto* box = diamond->GetComponent<Collider2D>();
  // A point is inside when |x| / 1.41421 + |y| / 0.70711 is at most 1: (1.2, 0) gives 0.85, while
  // (1, 0.5) gives 1.41.
  EXPECT_TRUE(box->OverlapPoint({1.2f, 0}));
  EXPECT_FALSE(box->OverlapPoint({1, 0.5f}));
  // The upper right side is the line x + 2y = 1.41421. Dropping a perpendicular from (1, 0.5)
  // moves the point by 0.11716 along (1, 2), which leads to (0.88284, 0.26569).
  EXPECT_VEC2_NEAR(box->ClosestPoint({1, 0.5f}), Vec2(0.88284f, 0.26569f), 1e-3f);
  // Here the perpendicular would land beyond the end of the side, so the top corner is the nearest
  // point.
  EXPECT_VEC2_NEAR(box->ClosestPoint({0, 0.8f}), Vec2(0, 0.70711f), 1e-3f);
  Rect b = box->bounds();
  EXPECT_NEAR(b.x, -1.41421f, 1e-3f);
  EXPECT_NEAR(b.yMax(), 0.70711f, 1e-3f);
}

TEST_F(Physics, BoundsAreTheWorldBoxOfTheShape) {
  SceneObject* a = Make("a", {5, 3, 0});
  Circle(a, 1);
  // A Rect holds its lower corner and its size: centre (5, 3) with radius 1 gives corner (4, 2)
  // and size 2 by 2.
  EXPECT_EQ(a->GetComponent<Collider2D>()->bounds(), (Rect{4, 2, 2, 2}));
  SceneObject* b = Make("b", {0, 0, 0}, 90);
  Box(b, {2, 1});
  // Turned by 90 degrees, the 2 by 1 box is 1 wide and 2 high. The rotation brings rounding
  // errors, hence the tolerances instead of the exact comparison above.
  Rect r = b->GetComponent<Collider2D>()->bounds();
  EXPECT_NEAR(r.x, -0.5f, 1e-5f);
  EXPECT_NEAR(r.y, -1, 1e-5f);
  EXPECT_NEAR(r.width, 1, 1e-5f);
  EXPECT_NEAR(r.height, 2, 1e-5f);
}

TEST_F(Physics, DegenerateShapesAreHarmless) {
  SceneObject* flat = Make("flat");
  Box(flat, {0, 1});
  SceneObject* dot = Make("dot");
  Polygon(dot, {{0, 0}});
  // Placed at x = 5 so that it stays clear of the origin, where the other four objects are queried
  // together.
  SceneObject* bowtie = Make("bowtie", {5, 0, 0});
  Polygon(bowtie, {{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0.5f, 3}, {-1, 2}});
  // A thickness without points gives no shape, unlike a line of one point, which is a disc.
  SceneObject* empty = Make("empty");
  Edge(empty, {}, 1);
  SceneObject* zeroCircle = Make("zero");
  Circle(zeroCircle, 0);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_FALSE(flat->GetComponent<Collider2D>()->OverlapPoint({0, 0}));
  // A collider without a shape has no closest point, so the query point comes back unchanged,
  // exactly.
  EXPECT_VEC2_NEAR(dot->GetComponent<Collider2D>()->ClosestPoint({3, 3}), Vec2(3, 3), 0);
  // A crossing outline keeps whatever could be cut from it.
  Physics2D::OverlapPoint({5.5f, 0.5f});
}

// ------------------------------------------------------------ which collider is hit

TEST_F(Physics, TopmostOfOverlappingColliders) {
  // Both shapes cover (0.5, 0), but only the box covers (-1.5, 1.5).
  SceneObject* back = Make("back", {0, 0, 1});
  back->tag = "Collider";
  Box(back, {4, 4});
  SceneObject* front = Make("front", {0.5f, 0, -1});
  front->tag = "Point";
  Circle(front, 1);

  // Nearer the camera (smaller z) wins, whatever the hierarchy order.
  RaycastHit2D hit = Physics2D::Raycast({0.5f, 0}, {0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject(), front);
  EXPECT_TRUE(hit.CompareTag("Point"));
  // RaycastAll uses the same ranking, topmost first, so the box comes second.
  auto all = Physics2D::RaycastAll({0.5f, 0}, {0, 0});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].tag(), "Collider");
  // Only the box under this point.
  EXPECT_EQ(Physics2D::OverlapPoint({-1.5f, 1.5f}), back->GetComponent<Collider2D>());

  // Equal z: the later one in hierarchy order, so a child beats its parent and a later
  // sibling an earlier one.
  front->transform()->SetPosition({0.5f, 0, 1});
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0})->gameObject(), front);
  // At equal z this moves the front object ahead of its sibling in the hierarchy, which makes the
  // other one the later and therefore the winner.
  front->transform()->SetSiblingIndex(0);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0})->gameObject(), back);
  front->SetParent(back);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0})->gameObject(), front);
  // The ranking decides the order only; both colliders are still found.
  EXPECT_EQ(Physics2D::OverlapPointAll({0.5f, 0}).size(), 2u);

  // A hit read after its collider's object is gone reads as nothing.
  SceneObject::DestroyImmediate(front);
  // This is the hit from the start of the test, whose collider belonged to the object just
  // destroyed.
  EXPECT_FALSE(hit);
  EXPECT_EQ(hit.gameObject(), nullptr);
  EXPECT_FALSE(hit.CompareTag("Point"));
}

TEST_F(Physics, OnlyEnabledCollidersOnActiveObjectsAreFound) {
  SceneObject* o = Make("o");
  Circle(o, 1);
  auto* c = o->GetComponent<Collider2D>();
  SceneObject* parent = Make("parent", {5, 0, 0});
  SceneObject* child = Make("child", {0, 0, 0}, 0, {1, 1, 1}, parent);
  Circle(child, 1);
  // Both colliders must be found first; otherwise the null results below would prove nothing.
  ASSERT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
  ASSERT_NE(Physics2D::OverlapPoint({5, 0}), nullptr);

  c->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  // Disabling also affects the collider's own point test, not just queries on the whole world.
  EXPECT_FALSE(c->OverlapPoint({0, 0}));
  c->SetEnabled(true);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), c);

  parent->SetActive(false);  // an inactive ancestor hides the child's collider
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);
  parent->SetActive(true);
  EXPECT_NE(Physics2D::OverlapPoint({5, 0}), nullptr);

  // Destroy() hides at once, before the end-of-frame sweep removes the body.
  int bodies = Physics2D::BodyCount();
  SceneObject::Destroy(o);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  SceneManager::RunEndOfFrame();
  EXPECT_EQ(Physics2D::BodyCount(), bodies - 1);

  // A collider on a body that is not simulated is not there either.
  auto* rb = child->AddComponent<Rigidbody2D>();
  // The flag is switched with no Step in between, so the next query has to take it into account by
  // itself.
  rb->simulated = false;
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);
  rb->simulated = true;
  EXPECT_NE(Physics2D::OverlapPoint({5, 0}), nullptr);
}

// No Step runs in this test: each query must first bring the collider up to date with its object,
// the object's ancestors and its own fields.
TEST_F(Physics, ColliderFollowsItsObjectAndFields) {
  SceneObject* parent = Make("parent");
  SceneObject* o = Make("o", {0, 0, 0}, 0, {1, 1, 1}, parent);
  Circle(o, 0.5f);
  auto* c = o->GetComponent<CircleCollider2D>();
  EXPECT_TRUE(c->OverlapPoint({0, 0}));

  o->transform()->SetPosition({3, 0, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), c);

  parent->transform()->SetLocalEulerAngles({0, 0, 90});  // the child swings to (0, 3)
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 3}), c);

  parent->transform()->SetLocalScale({2, 2, 1});  // now at (0, 6), radius 1
  // The local radius of 0.5 doubles with the parent's scale, so the circle reaches up to 7.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 6.9f}), c);

  c->radius = 2;  // a field changed at run time reshapes the collider
  // Radius 2 doubled is 4 around (0, 6), so the top is now at 10.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 9.9f}), c);
  c->offset = {1, 0};  // in local space: one unit along the parent's rotated x, scaled
  // The offset of 1 becomes 2 units upward, which puts the centre at (0, 8) and the top at 12.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 11.9f}), c);
}

TEST_F(Physics, RayCastAlongADirection) {
  SceneObject* near = Make("near", {0, 0, 0});
  Box(near, {2, 2});
  SceneObject* far = Make("far", {5, 0, 0});
  Circle(far, 1);

  // The direction has length 2, yet the distance is expected in world units: from x = -5 to the
  // box's side at -1 is 4.
  RaycastHit2D hit = Physics2D::Raycast({-5, 0}, {2, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject(), near);
  EXPECT_VEC2_NEAR(hit.point, Vec2(-1, 0), 1e-4f);
  EXPECT_VEC2_NEAR(hit.normal, Vec2(-1, 0), 1e-4f);
  EXPECT_NEAR(hit.distance, 4, 1e-4f);

  auto all = Physics2D::RaycastAll({-5, 0}, {1, 0});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].gameObject(), far);
  // The circle's near side is at x = 4, which is 9 from the origin of the ray.
  EXPECT_NEAR(all[1].distance, 9, 1e-4f);

  // The limit of 3.5 ends the ray before the box's side at distance 4, and the next ray points
  // away from both shapes.
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 3.5f));
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {-1, 0}));
  // Starting inside: hit at the origin.
  RaycastHit2D inside = Physics2D::Raycast({0, 0}, {1, 0});
  EXPECT_EQ(inside.gameObject(), near);
  EXPECT_EQ(inside.distance, 0);
  // The shape the ray starts in counts as a hit, along with the circle further on.
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}).size(), 2u);
}

// ------------------------------------------------------------ bodies

TEST_F(Physics, DynamicBodyFallsAndKinematicStaysPut) {
  SceneObject* ball = Make("ball", {0, 10, 2});
  Circle(ball, 0.5f);
  auto* rb = ball->AddComponent<Rigidbody2D>();
  SceneObject* plate = Make("plate", {3, 10, 0});
  Box(plate, {1, 1});
  auto* kin = plate->AddComponent<Rigidbody2D>();
  kin->bodyType = RigidbodyType2D::Kinematic;
  // This body has no collider at all; with gravityScale 0 it must stay in place like the plate.
  SceneObject* floaty = Make("floaty", {6, 10, 0});
  floaty->AddComponent<Rigidbody2D>()->gravityScale = 0;

  Steps(60);  // one second
  // Semi-implicit Euler over 60 steps: y = 10 - g h^2 n (n + 1) / 2.
  float expected = 10 - 9.81f * (1.0f / 3600) * 60 * 61 / 2;
  EXPECT_NEAR(ball->transform()->position().y, expected, 1e-3f);
  EXPECT_NEAR(ball->transform()->position().z, 2, 1e-6f);  // depth is the object's own
  EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
  EXPECT_VEC2_NEAR(Vec2(plate->transform()->position()), Vec2(3, 10), 1e-6f);
  EXPECT_VEC2_NEAR(Vec2(floaty->transform()->position()), Vec2(6, 10), 1e-6f);
  // The collider came along.
  EXPECT_EQ(Physics2D::OverlapPoint({0, expected}), ball->GetComponent<Collider2D>());
  // The collider must also have left the place where it started.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 10}), nullptr);

  // A kinematic body moves by its velocity only.
  kin->SetVelocity({1, 0});
  Steps(60);
  EXPECT_VEC2_NEAR(Vec2(plate->transform()->position()), Vec2(4, 10), 1e-3f);

  // Custom gravity.
  Physics2D::SetGravity({0, 0});
  float y = ball->transform()->position().y;
  // Switching gravity off does not stop a ball that is already falling, so its speed is cleared
  // before checking that it stays put.
  rb->SetVelocity({0, 0});
  Steps(10);
  EXPECT_NEAR(ball->transform()->position().y, y, 1e-6f);
}

TEST_F(Physics, ForcesTorqueAndImpulses) {
  Physics2D::SetGravity({0, 0});
  SceneObject* o = Make("o");
  Circle(o, 0.5f);  // mass 1, inertia m r^2 / 2 = 0.125
  auto* rb = o->AddComponent<Rigidbody2D>();
  // Drag would eat into the spin and spoil the exact value expected below.
  rb->angularDrag = 0;

  rb->AddForce({6, 0});  // over one step of 1/60 s: dv = 0.1
  rb->AddTorque(1);      // dw = 1 / 60 / 0.125 rad/s
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, 0.1f, 1e-4f);
  // The body's angular velocity is in degrees per second: 1 / 60 / 0.125 = 0.1333 rad/s, or about
  // 7.64.
  EXPECT_NEAR(rb->angularVelocity(), (1.0f / 60 / 0.125f) * 180 / 3.14159265f, 1e-3f);
  Steps(1);  // forces last one step only
  EXPECT_NEAR(rb->velocity().x, 0.1f, 1e-4f);
  EXPECT_GT(o->transform()->eulerAngles().z, 0.0f);
  // The transform and the body must agree on the angle, in degrees. After two steps it is only
  // about 0.25, so wrapping at 360 plays no part.
  EXPECT_NEAR(o->transform()->eulerAngles().z, rb->rotation(), 1e-3f);

  rb->AddForce({0, 2}, ForceMode2D::Impulse);  // at once: dv = 2
  // Checked without a Step, because an impulse changes the velocity at once while a force waits
  // for the next step.
  EXPECT_NEAR(rb->velocity().y, 2, 1e-5f);

  // A kinematic body made dynamic in the same frame it is pushed reacts to the push.
  SceneObject* star = Make("star", {0, 5, 0});
  auto* srb = star->AddComponent<Rigidbody2D>();
  srb->bodyType = RigidbodyType2D::Kinematic;
  Steps(1);
  // A push on a kinematic body must have no effect, neither now nor later: if it were kept, it
  // would add 1/60 to the velocity checked after the switch to dynamic, more than the tolerance
  // there.
  srb->AddForce({1, 0});
  Steps(1);
  EXPECT_EQ(srb->velocity().x, 0);
  srb->bodyType = RigidbodyType2D::Dynamic;
  // No step separates the change of bodyType from this push, so the new type must already apply.
  // With mass 1 the speed becomes 150 / 60 = 2.5.
  srb->AddForce({150, 60});
  srb->AddTorque(360);
  Steps(1);
  EXPECT_NEAR(srb->velocity().x, 150.0f / 60, 1e-3f);
  EXPECT_GT(srb->angularVelocity(), 0);
}

TEST_F(Physics, BodiesCollideWithStaticColliders) {
  // One unit high and centred at -0.5, the floor has its top at y = 0, so the ball of radius 0.5
  // comes to rest with its centre at 0.5.
  SceneObject* floor = Make("floor", {0, -0.5f, 0});
  Box(floor, {20, 1});
  SceneObject* ball = Make("ball", {0, 3, 0});
  Circle(ball, 0.5f);
  ball->AddComponent<Rigidbody2D>();
  // The fall of 2.5 units takes about 0.7 s; the rest of the three seconds lets the ball settle.
  // The tolerance below leaves room for the small overlap a contact solver allows.
  Steps(180);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);

  // A trigger lets it through but is still found by queries.
  floor->GetComponent<Collider2D>()->isTrigger = true;
  Steps(60);
  EXPECT_LT(ball->transform()->position().y, 0);
  // Queried at x = 5, away from the ball, so only the floor can answer.
  EXPECT_EQ(Physics2D::OverlapPoint({5, -0.5f}), floor->GetComponent<Collider2D>());
}

TEST_F(Physics, ChildCollidersMoveWithTheirBody) {
  Physics2D::SetGravity({0, 0});
  SceneObject* body = Make("body");
  auto* rb = body->AddComponent<Rigidbody2D>();
  // The arm has no body of its own, so its collider belongs to the one on its parent.
  SceneObject* arm = Make("arm", {2, 0, 0}, 0, {1, 1, 1}, body);
  Circle(arm, 0.5f);
  auto* c = arm->GetComponent<Collider2D>();
  EXPECT_EQ(c->attachedRigidbody(), rb);
  rb->SetVelocity({0, 1});
  Steps(60);
  EXPECT_NEAR(arm->transform()->position().y, 1, 1e-3f);
  EXPECT_EQ(Physics2D::OverlapPoint({2, 1}), c);

  // Without its body the collider stays where its object is, as a static one.
  SceneObject::DestroyImmediate(rb);
  // Only the component was destroyed; the object and its arm remain.
  EXPECT_EQ(c->attachedRigidbody(), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({2, 1}), c);
  // The old body was moving at 1 unit per second, and these steps show that none of that motion
  // carries on.
  Steps(10);
  EXPECT_EQ(Physics2D::OverlapPoint({2, 1}), c);
}

// ------------------------------------------------------------ authoring and teardown

TEST_F(Physics, CollidersAndBodiesLoadFromAuthoredData) {
  Json scene = Json::parse(R"({ "objects": [
    { "name": "Dot", "tag": "Point", "transform": { "position": [1, 1, 0] },
      "components": [ { "type": "CircleCollider2D", "radius": 0.25, "offset": [0.5, 0] } ] },
    { "name": "Stroke", "tag": "Collider",
      "components": [ { "type": "EdgeCollider2D", "points": [[0, -3], [4, -3]], "edgeRadius": 0.5,
                        "isTrigger": true },
                      { "type": "Rigidbody2D", "bodyType": "Kinematic" } ] }
  ] })");
  ASSERT_TRUE(LoadSceneJson(*SceneManager::ActiveScene(), scene, "test"));
  // The offset moves the circle's centre to (1.5, 1); with radius 0.25 it covers x up to 1.75.
  RaycastHit2D dot = Physics2D::Raycast({1.6f, 1}, {0, 0});
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot.tag(), "Point");
  // The line lies at y = -3 with radius 0.5 and so reaches up to -2.5. It is a trigger, and
  // queries find it all the same.
  RaycastHit2D stroke = Physics2D::Raycast({2, -2.6f}, {0, 0});
  ASSERT_TRUE(stroke);
  EXPECT_EQ(stroke.tag(), "Collider");
  auto* rb = stroke.gameObject()->GetComponent<Rigidbody2D>();
  EXPECT_EQ(rb->bodyType, RigidbodyType2D::Kinematic);
  // A kinematic body without velocity does not fall, so the same ray must still hit after the
  // steps.
  Steps(10);
  EXPECT_TRUE(Physics2D::Raycast({2, -2.6f}, {0, 0}));

  // Copies get their own colliders.
  SceneObject* copy = Instantiate(SceneManager::Find("Dot"));
  copy->transform()->SetPosition({10, 10, 0});
  // The copy keeps the offset of 0.5, so its circle is centred at (10.5, 10), while the original
  // still answers at its old place.
  EXPECT_EQ(Physics2D::OverlapPoint({10.5f, 10})->gameObject(), copy);
  EXPECT_NE(Physics2D::OverlapPoint({1.5f, 1}), nullptr);
}

TEST_F(Physics, ResetBeforeTheScenesGoIsSafe) {
  SceneObject* a = Make("a");
  Circle(a, 1);
  a->AddComponent<Rigidbody2D>();
  SceneObject* b = Make("b", {5, 0, 0});
  Box(b, {1, 1});
  // A step makes sure that the world and its bodies are in use before they are torn down.
  Steps(1);
  Physics2D::Reset();
  EXPECT_EQ(Physics2D::BodyCount(), 0);
  // Colliders still in the scene rebuild on next use.
  EXPECT_NE(Physics2D::OverlapPoint({5, 0}), nullptr);
  // The query above built the world again, so it is cleared once more. The destroy that follows
  // then runs on a collider whose body has already gone, and must cope with that.
  Physics2D::Reset();
  SceneObject::DestroyImmediate(b);
  SceneManager::Shutdown();  // the rest go with no world around them
}

}  // namespace
