// Cost of the finger's point queries in a scene of 200 colliders (letters with their
// checkpoints and stroke bodies), with still colliders and with every collider moving
// between batches of queries; and the cost of a physics step with falling bodies.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// The field of colliders and query points that the benchmarks here share. The fixed seed repeats
// the same sequence of draws for each benchmark, so their timings can be compared. Positions,
// angles and query points all come from that one sequence: an extra draw in the loop shifts
// everything after it.
struct BenchScene {
  std::vector<SceneObject*> objects;
  std::vector<Vec2> points;
  explicit BenchScene(int colliders) {
    // An empty scene, so that it holds only what the loop below adds. It must be registered before
    // it is loaded by name.
    SceneManager::RegisterScene("PhysicsBench", [](Scene&) {});
    SceneManager::LoadScene("PhysicsBench");
    Physics2D::Reset();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-20, 20);
    for (int i = 0; i < colliders; ++i) {
      SceneObject* o = SceneObject::Create("c" + std::to_string(i));
      o->transform()->SetPosition({pos(rng), pos(rng), 0});
      // The draw lies between -20 and 20, so the angle lies between -180 and 180 and covers a full
      // turn.
      o->transform()->SetLocalEulerAngles({0, 0, pos(rng) * 9});
      // The four shapes take turns, so 200 colliders make 50 of each. Even indices are circles and
      // polygons, odd ones boxes and edges.
      switch (i % 4) {
        case 0: o->AddComponent<CircleCollider2D>()->radius = 0.5f; break;
        case 1: o->AddComponent<BoxCollider2D>()->size = {1, 0.5f}; break;
        // An L shape with its inner corner at (1, 1), so the mix includes a concave outline.
        case 2: o->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}; break;
        default: {
          auto* e = o->AddComponent<EdgeCollider2D>();
          // Drops any points the new component starts with, leaving just the 12 of the wave, from
          // x = 0 to 2.75.
          e->points.clear();
          for (int k = 0; k < 12; ++k) e->points.push_back({k * 0.25f, std::sin(k * 0.5f)});
          e->edgeRadius = 0.3f;
        }
      }
      objects.push_back(o);
    }
    for (int i = 0; i < 100; ++i) points.push_back({pos(rng), pos(rng)});
    // Done during set-up, so that this call stays out of the timed loops.
    Physics2D::SyncTransforms();
  }
  ~BenchScene() {
    SceneManager::Shutdown();
    Physics2D::Reset();
  }
};

void BM_PointQueries(benchmark::State& state) {
  BenchScene scene(200);
  int hits = 0;
  for (auto _ : state) {
    // A ray with a zero direction asks only what lies at the point itself. The hits are summed and
    // handed to DoNotOptimize so that the compiler can't drop the queries.
    for (Vec2 p : scene.points) hits += Physics2D::Raycast(p, {0, 0}) ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 100);
  state.SetLabel("100 point queries, 200 still colliders");
}
BENCHMARK(BM_PointQueries);

void BM_ClosestPoints(benchmark::State& state) {
  BenchScene scene(200);
  float sum = 0;
  for (auto _ : state) {
    // Index i * 2 runs from 0 to 198, so the scene needs at least 199 objects. Being even, it
    // picks only circles and polygons.
    for (size_t i = 0; i < scene.points.size(); ++i)
      sum += scene.objects[i * 2]->GetComponent<Collider2D>()->ClosestPoint(scene.points[i]).x;
  }
  benchmark::DoNotOptimize(sum);
  state.SetLabel("100 closest points");
}
BENCHMARK(BM_ClosestPoints);

void BM_PointQueriesAfterEveryColliderMoved(benchmark::State& state) {
  BenchScene scene(200);
  int hits = 0;
  float t = 0;
  for (auto _ : state) {
    t += 0.01f;
    // The steps follow a sine, so over about 628 iterations the field drifts some 2 units to the
    // right and back instead of wandering off. No sync is called here: whatever the queries spend
    // on catching up with the moves is part of the timing.
    for (SceneObject* o : scene.objects) o->transform()->Translate({std::sin(t) * 0.01f, 0, 0});
    for (Vec2 p : scene.points) hits += Physics2D::Raycast(p, {0, 0}) ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  state.SetLabel("200 colliders moved, then 100 point queries");
}
BENCHMARK(BM_PointQueriesAfterEveryColliderMoved);

void BM_StepWithFallingBodies(benchmark::State& state) {
  BenchScene scene(200);
  SceneObject* floor = SceneObject::Create("floor");
  floor->transform()->SetPosition({0, -30, 0});
  floor->AddComponent<BoxCollider2D>()->size = {100, 2};
  // Dropped from above into the field of still colliders, onto the floor.
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject* o = SceneObject::Create("drop" + std::to_string(i));
    // Spreads the drops evenly from x = -20: three of them start at about -20, -6.7 and 6.7.
    o->transform()->SetPosition({-20 + 40.0f * static_cast<float>(i) / static_cast<float>(state.range(0)), 25, 0});
    o->AddComponent<CircleCollider2D>()->radius = 0.3f;
    o->AddComponent<Rigidbody2D>();
  }
  // The bodies are never lifted back up, so the figure averages the whole drop and what follows
  // it, and depends on how many iterations run.
  for (auto _ : state) Physics2D::Step(1.0f / 60.0f);
  state.SetLabel(std::to_string(state.range(0)) + " dynamic circles falling among 200 colliders, one 1/60 s step");
}
BENCHMARK(BM_StepWithFallingBodies)->Arg(3)->Arg(50);

}  // namespace
