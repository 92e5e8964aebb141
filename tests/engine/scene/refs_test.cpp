// Liveness of handles: from which moment a destroyed object reads as none, and that it
// stays none after its slot is reused.
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "tests/support/headless.h"

using namespace engine;

namespace {

class Refs : public testsupport::ProcessStateTest {};

TEST_F(Refs, DestroyedObjectReadsAsNoneForEverEvenAfterSlotReuse) {
  SceneObject* a = SceneObject::Create("a");
  Ref<SceneObject> ra(a);
  Ref<Transform> rt(a->transform());
  ObjectId old = ra.id();
  SceneObject::DestroyImmediate(a);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rt);
  // The freed slots are handed out again; the old handles must not see the new objects.
  bool reused = false;
  for (int i = 0; i < 8 && !reused; ++i) {
    SceneObject* b = SceneObject::Create("b");
    reused = b->id().index == old.index || b->transform()->id().index == old.index;
  }
  EXPECT_TRUE(reused);
  EXPECT_FALSE(ra);
  EXPECT_EQ(ra.Get(), nullptr);
}

TEST_F(Refs, DeferredDestroyIsSkippedByLookupsAtOnceAndFreedAtTheSweep) {
  SceneObject* a = SceneObject::Create("target");
  a->tag = "T";
  Ref<SceneObject> ra(a);
  SceneManager::RunUpdate();  // inside a frame, so Destroy is deferred
  SceneObject::Destroy(a);
  EXPECT_TRUE(ra) << "still resolves until the end-of-frame sweep";
  EXPECT_TRUE(ra->IsDestroying());
  EXPECT_EQ(SceneManager::Find("target"), nullptr);
  EXPECT_EQ(SceneManager::FindWithTag("T"), nullptr);
  SceneManager::RunLateUpdate();
  SceneManager::RunEndOfFrame();
  EXPECT_FALSE(ra);
}

TEST_F(Refs, NarrowingToAnotherTypeGivesNone) {
  SceneObject* a = SceneObject::Create("a", nullptr, /*rect=*/false);
  Ref<Component> c(a->transform());
  EXPECT_TRUE(c.As<Transform>());
  EXPECT_FALSE(c.As<RectTransform>());
}

}  // namespace
