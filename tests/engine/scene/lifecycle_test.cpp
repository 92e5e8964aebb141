// The order in which component callbacks run, for objects created active, inactive,
// instantiated and destroyed in the middle of a frame.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/scene/loader.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "tests/support/headless.h"

using namespace engine;

namespace {
// Records component callbacks as "label.Callback" strings in this shared list and compares it with
// the exact sequence expected. Probe appends an entry from each of its callbacks, Frame drives one
// whole frame by hand, and the Lifecycle fixture begins each test in an empty scene with a cleared
// list. A test usually sets up its objects, clears the list to drop the entries made by the setup,
// acts and then compares. The last test uses SelfRemover and a counter instead, to cover objects
// that vanish during their own Awake.
std::vector<std::string> g_calls;

struct Probe : Component {
  std::string label = "p";
  Ref<SceneObject> destroyOnUpdate;
  template <class V>
  void Fields(V& v) {
    // Being a visited field, the label can come from JSON or from a copied template before Awake
    // runs.
    v("label", label);
    v("destroyOnUpdate", destroyOnUpdate);
  }
  void Log(const char* what) { g_calls.push_back(label + "." + what); }
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override {
    Log("Update");
    if (destroyOnUpdate) SceneObject::Destroy(destroyOnUpdate.Get());
  }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
};

// The order matters: objects destroyed during the update are only swept in RunEndOfFrame, after
// LateUpdate has run on the rest.
void Frame() {
  Time::Advance(0.02f);
  SceneManager::RunUpdate();
  SceneManager::RunLateUpdate();
  SceneManager::RunEndOfFrame();
}

class Lifecycle : public testsupport::ProcessStateTest {
 protected:
  void SetUp() override {
    ProcessStateTest::SetUp();
    ComponentRegistry::Register<Probe>("Probe");
    SceneManager::RegisterScene("Empty", [](Scene&) {});
    SceneManager::LoadScene("Empty");
    g_calls.clear();
  }

 public:
  Probe* Make(const std::string& label, bool active = true, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create(label, parent);
    // The active state is set before the component is added, because adding one to an active
    // object runs Awake and OnEnable at once.
    o->SetActive(active);
    auto* p = o->AddComponent<Probe>();
    p->label = label;
    return p;
  }
};

using Calls = std::vector<std::string>;

TEST_F(Lifecycle, OrderOfCallbacksInEachSituation) {
  struct Case {
    const char* name;
    std::function<void(Lifecycle&)> act;
    Calls expected;
  };
  // Awake and OnEnable of an object built in code run when its component is added; the
  // Probe's label is set after AddComponent, so those two carry the default label "p".
  std::vector<Case> cases = {
      {"active object over two frames",
       [](Lifecycle& t) {
         t.Make("a");
         g_calls.clear();
         Frame();
         Frame();
       },
       {"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}},
      {"created inactive: nothing until activated",
       [](Lifecycle& t) {
         Probe* p = t.Make("b", false);
         Frame();
         // The marker splits the list in two. Since nothing may come before it, it proves that the
         // frame run while inactive made no calls.
         g_calls.push_back("--");
         p->gameObject()->SetActive(true);
         Frame();
       },
       {"--", "b.Awake", "b.OnEnable", "b.Start", "b.Update", "b.LateUpdate"}},
      {"deactivated and reactivated: no second Awake or Start",
       [](Lifecycle& t) {
         Probe* p = t.Make("c");
         Frame();
         g_calls.clear();
         p->gameObject()->SetActive(false);
         // This frame runs while the object is inactive and adds nothing, so OnEnable directly
         // follows OnDisable in the expected list.
         Frame();
         p->gameObject()->SetActive(true);
         Frame();
       },
       {"c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"}},
      {"destroyed mid-frame by another: skipped at once, callbacks at the end of the frame",
       [](Lifecycle& t) {
         // The killer is created first and so updates first. Both probes get Start before either
         // gets Update, which is why v.Start appears but v.Update doesn't.
         Probe* killer = t.Make("k");
         Probe* victim = t.Make("v");
         killer->destroyOnUpdate = Ref<SceneObject>(victim->gameObject());
         g_calls.clear();
         Frame();
       },
       {"k.Start", "v.Start", "k.Update", "k.LateUpdate", "v.OnDisable", "v.OnDestroy"}},
      {"children are destroyed before their parent",
       [](Lifecycle& t) {
         Probe* parent = t.Make("parent");
         t.Make("child", true, parent->gameObject());
         Frame();
         g_calls.clear();
         SceneObject::DestroyImmediate(parent->gameObject());
       },
       {"child.OnDisable", "child.OnDestroy", "parent.OnDisable", "parent.OnDestroy"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading the scene again destroys the objects of the previous case. That logs their OnDisable
    // and OnDestroy, so the list has to be cleared after the load, not before.
    SceneManager::LoadScene("Empty");
    g_calls.clear();
    c.act(*this);
    EXPECT_EQ(g_calls, c.expected);
  }
}

TEST_F(Lifecycle, ObjectAddedDuringAFrameStartsNextFrame) {
  struct Spawner : Component {
    bool spawned = false;
    void Update() override {
      // Without this guard another object would appear on every update, and the second frame would
      // log more Awake and OnEnable calls.
      if (spawned) return;
      spawned = true;
      auto* o = SceneObject::Create("late");
      o->AddComponent<Probe>()->label = "late";
    }
  };
  SceneObject::Create("spawner")->AddComponent<Spawner>();
  Frame();
  // Awake and OnEnable run inside AddComponent, before the label is assigned. The newcomer even
  // misses the LateUpdate of the frame it was created in.
  EXPECT_EQ(g_calls, (Calls{"p.Awake", "p.OnEnable"}));
  g_calls.clear();
  Frame();
  EXPECT_EQ(g_calls, (Calls{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, LoadedAndInstantiatedObjectsAwakeWithTheirFields) {
  Json tmpl = Json::parse(R"({"name": "T", "components": [{"type": "Probe", "label": "t"}],
      "children": [{"name": "Off", "active": false, "components": [{"type": "Probe", "label": "off"}]}]})");
  SceneObject* proto = Templates::FromJson("T", tmpl, "T.json");
  ASSERT_NE(proto, nullptr);
  EXPECT_TRUE(g_calls.empty()) << "templates never run callbacks";
  SceneObject* copy = Instantiate(proto);
  EXPECT_EQ(copy->name, "T(Clone)");
  // The entries read "t" rather than "p" because fields are copied before Awake. The inactive
  // child stays silent until it is activated below.
  EXPECT_EQ(g_calls, (Calls{"t.Awake", "t.OnEnable"}));
  g_calls.clear();
  copy->Find("Off")->SetActive(true);
  EXPECT_EQ(g_calls, (Calls{"off.Awake", "off.OnEnable"}));
}

TEST_F(Lifecycle, SceneChangeDestroysOldSceneButKeepsPersistentObjects) {
  Probe* keep = Make("keep");
  Make("gone");
  SceneManager::DontDestroyOnLoad(keep->gameObject());
  Frame();
  g_calls.clear();
  Ref<Probe> keepRef(keep);
  int loaded = 0;
  // Added after the fixture's own load of "Empty", so the count covers only the load that follows.
  SceneManager::OnSceneLoaded([&](Scene& s) { loaded += s.name() == "Empty"; });
  SceneManager::LoadScene("Empty");
  // The persistent object logs nothing at all: it isn't disabled and enabled again on the way to
  // the new scene.
  EXPECT_EQ(g_calls, (Calls{"gone.OnDisable", "gone.OnDestroy"}));
  EXPECT_TRUE(keepRef);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(SceneManager::Find("keep"), keep->gameObject());
  EXPECT_EQ(SceneManager::Find("gone"), nullptr);
}

}  // namespace

namespace {
// A manager that removes its own object when another one of its kind is already there.
struct SelfRemover : Component {
  // Shared by all instances and never lowered, not even on destruction, so the test sets it to
  // zero before use.
  static inline int alive = 0;
  void Awake() override {
    if (alive > 0) {
      SceneObject::Destroy(gameObject());
      return;
    }
    ++alive;
  }
  void OnDestroy() override {}
};

TEST(LifecycleDestroy, AnObjectThatDestroysItselfWhileWakingIsGoneSafely) {
  testsupport::ProcessStateGuard reset;
  ComponentRegistry::Register<SelfRemover>("SelfRemover");
  SelfRemover::alive = 0;
  SceneObject* proto = Templates::Create("Manager");
  proto->AddComponent<SelfRemover>();
  // The template's components don't wake, so the counter is still 0 here. In the first copy the
  // root wakes first and raises it to 1; the child then finds 1 and removes only itself, so the
  // root survives. In later copies the root finds 1 and removes the whole copy, leaving
  // Instantiate with nothing to return.
  SceneObject::Create("child", proto)->AddComponent<SelfRemover>();
  SceneObject* first = Instantiate(proto);
  ASSERT_NE(first, nullptr);
  // Outside a frame the duplicate's Destroy is immediate, during its own Awake.
  EXPECT_EQ(Instantiate(proto), nullptr);
  EXPECT_EQ(InstantiateAs(proto, "Manager", Vec3(0), Quat(1, 0, 0, 0)), nullptr);
}
}  // namespace
