// Copies of templates and live objects: internal references follow the copy, external ones
// stay; authored JSON loads every kind of field and names the place of each error.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/loader.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// Puts one component, Linker, through the three ways an object can come to life: Instantiate on a
// live object, LoadSceneJson on authored JSON, and a scene entry that names a template. Linker and
// Entry expose their fields through a Fields visitor, and the strings given to it are the keys
// used in the JSON. The fixture registers the type and its two event handlers by name before each
// test, because JSON and event bindings refer to them by those names. The tests then follow
// references, events and plain values on the resulting objects.
enum class Mode { FILL = 0, LINE = 1 };
SCRIVLET_ENUM(Mode, {"FILL", 0}, {"LINE", 1})

struct Entry {
  std::string word;
  Ref<SceneObject> picture;
  template <class V>
  void Fields(V& v) {
    v("word", word);
    // This reference sits inside a list element, so a copy can only redirect it by descending into
    // each Entry through the entry's own Fields.
    v("picture", picture);
  }
};

struct Linker : Component {
  Ref<SceneObject> inside;
  Ref<SceneObject> outside;
  Ref<Linker> peer;
  std::vector<Entry> entries;
  Mode mode = Mode::FILL;
  float speed = 1;
  Vec3 offset{0};
  Color tint;
  Gradient ramp;
  std::vector<int> numbers;
  Event onDone;
  int runtimeOnly = 0;  // not a configured field: a copy starts from the default
  template <class V>
  void Fields(V& v) {
    v("inside", inside);
    v("outside", outside);
    v("peer", peer);
    v("entries", entries);
    v("mode", mode);
    v("speed", speed);
    v("offset", offset);
    v("tint", tint);
    v("ramp", ramp);
    v("numbers", numbers);
    v("onDone", onDone);
  }
  // hits and lastArg record what the handlers received. They aren't passed to the visitor, so a
  // copy starts with zero hits and an empty string.
  int hits = 0;
  std::string lastArg;
  void Hit() { ++hits; }
  void Say(std::string s) { lastArg = s; }
};

class Copying : public ::testing::Test {
 protected:
  void SetUp() override {
    ComponentRegistry::Register<Linker>("Linker");
    ComponentRegistry::Handler("Hit", &Linker::Hit);
    ComponentRegistry::Handler("Say", &Linker::Say);
  }
  // Drops the scene's objects after each test, so a lookup by name such as Find("Root") can't meet
  // one left by an earlier test.
  void TearDown() override { SceneManager::Shutdown(); }
};

TEST_F(Copying, InstantiateRemapsInternalReferencesAndKeepsExternalOnes) {
  SceneObject* external = SceneObject::Create("External");
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* child = SceneObject::Create("Child", root);
  auto* a = root->AddComponent<Linker>();
  // b keeps its default fields. It serves as the target of a's peer reference and of a's event.
  auto* b = child->AddComponent<Linker>();
  a->inside = Ref<SceneObject>(child);
  a->outside = Ref<SceneObject>(external);
  a->peer = Ref<Linker>(b);
  a->entries = {{"cat", Ref<SceneObject>(child)}, {"sun", Ref<SceneObject>(external)}};
  a->onDone.bindings.push_back({Ref<Component>(b), "Hit", {}});
  // Set to something other than the default, so the 0 read from the copy shows that the value
  // wasn't carried over.
  a->runtimeOnly = 7;

  SceneObject* copy = Instantiate(root);
  auto* ca = copy->GetComponent<Linker>();
  SceneObject* cchild = copy->Find("Child");
  ASSERT_NE(cchild, nullptr);
  auto* cb = cchild->GetComponent<Linker>();
  EXPECT_EQ(copy->name, "Root(Clone)");
  // Only the root of a copy gets the "(Clone)" suffix. Children keep their names, which is why
  // Find("Child") works on the copy.
  EXPECT_EQ(cchild->name, "Child");
  EXPECT_EQ(ca->inside.Get(), cchild);
  EXPECT_EQ(ca->outside.Get(), external);
  EXPECT_EQ(ca->peer.Get(), cb);
  EXPECT_EQ(ca->entries[0].picture.Get(), cchild);
  EXPECT_EQ(ca->entries[1].picture.Get(), external);
  EXPECT_EQ(ca->runtimeOnly, 0);
  // The binding's target is remapped like any other internal reference: invoking the copy's event
  // reaches cb and leaves the original b at zero hits.
  ca->onDone.Invoke();
  EXPECT_EQ(cb->hits, 1);
  EXPECT_EQ(b->hits, 0);
}

TEST_F(Copying, LoadsEveryFieldKindFromJson) {
  // "./Kid" is looked up from the object that holds the component, while "Root/Kid:Linker" starts
  // at the top of the scene and picks a component after the colon. Kid comes later in the text
  // than the fields that point to it, so references have to resolve regardless of the order in the
  // file.
  Json scene = Json::parse(R"({"objects": [
    {"name": "Outside"},
    {"name": "Root", "rect": {"sizeDelta": [300, 200]}, "components": [
      {"type": "Linker", "inside": "./Kid", "outside": "Outside", "peer": "Root/Kid:Linker",
       "entries": [{"word": "cat", "picture": "Outside"}], "mode": "LINE", "speed": 2.5,
       "offset": [1, 2, 3], "tint": "#FF000080", "ramp": ["#000000", "#FFFFFF"],
       "numbers": [1, 2, 3],
       "onDone": [{"target": "Root/Kid:Linker", "handler": "Say", "arg": "hello"}]}],
     "children": [{"name": "Kid", "components": [{"type": "Linker"}]}]}]})");
  Scene& s = *SceneManager::ActiveScene();
  ASSERT_TRUE(LoadSceneJson(s, scene, "test.json"));
  SceneObject* root = SceneManager::Find("Root");
  auto* l = root->GetComponent<Linker>();
  SceneObject* kid = root->Find("Kid");
  EXPECT_EQ(l->inside.Get(), kid);
  EXPECT_EQ(l->outside.Get(), SceneManager::Find("Outside"));
  EXPECT_EQ(l->peer.Get(), kid->GetComponent<Linker>());
  EXPECT_EQ(l->entries.at(0).word, "cat");
  EXPECT_EQ(l->mode, Mode::LINE);
  EXPECT_FLOAT_EQ(l->speed, 2.5f);
  EXPECT_EQ(l->offset, Vec3(1, 2, 3));
  // The last two hex digits are alpha: 80 is 128, so the expected value is 128/255, about 0.502.
  EXPECT_NEAR(l->tint.a, 128 / 255.0f, 1e-6);
  // Two colours span the ramp from black at 0 to white at 1, so halfway gives 0.5 in red.
  EXPECT_EQ(l->ramp.Evaluate(0.5f).r, 0.5f);
  EXPECT_EQ(l->numbers, (std::vector<int>{1, 2, 3}));
  l->onDone.Invoke();
  EXPECT_EQ(kid->GetComponent<Linker>()->lastArg, "hello");
  EXPECT_EQ(root->rectTransform()->rect().width, 300);
}

TEST_F(Copying, ErrorsNameFileFieldPathAndExpectationAndLoadingGoesOn) {
  struct Case {
    const char* json;
    const char* message;
  };
  std::vector<Case> cases = {
      {R"({"type": "Linker", "speed": "fast"})", "bad.json: Obj.components[0].speed: expected a number, got \"fast\""},
      {R"({"type": "Linker", "mode": "DOTS"})", "bad.json: Obj.components[0].mode: expected one of FILL, LINE, got \"DOTS\""},
      {R"({"type": "Linker", "inside": "Nowhere/Else"})", "bad.json: Obj.components[0].inside: expected a path to an object of this file, got \"Nowhere/Else\""},
      {R"({"type": "Linker", "entries": [{"word": 3}]})", "bad.json: Obj.components[0].entries[0].word: expected a string, got 3"},
      {R"({"type": "Unknown"})", "bad.json: Obj.components[0].type: expected a registered component type, got \"Unknown\""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Each case builds an object called Obj. Without this reset, the Find at the end could succeed
    // on the Obj of the case before.
    SceneManager::Shutdown();
    LogCapture log;
    // Json::array is spelled out because a brace list made of string-keyed pairs turns into an
    // object, and both "objects" and "components" must be lists.
    Json scene = {{"objects", Json::array({{{"name", "Obj"}, {"components", Json::array({Json::parse(c.json)})}}})}};
    LoadSceneJson(*SceneManager::ActiveScene(), scene, "bad.json");
    // When the expected message is absent, the first captured line is printed, which shows the
    // text that was logged instead.
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_NE(SceneManager::Find("Obj"), nullptr) << "the object is still built";
  }
}

TEST_F(Copying, TemplateInstancesInAFileGetOverrides) {
  Templates::FromJson("Card", Json::parse(R"({"name": "Card", "children": [
      {"name": "Face", "components": [{"type": "Linker", "speed": 1}]}]})"), "Card.json");
  // The key "Face:Linker" is a path inside the template, starting below its root, followed by the
  // component type.
  Json scene = Json::parse(R"({"objects": [{"template": "Card", "name": "Card1",
      "transform": {"position": [5, 0, 0]}, "overrides": {"Face:Linker": {"speed": 9}}}]})");
  ASSERT_TRUE(LoadSceneJson(*SceneManager::ActiveScene(), scene, "cards.json"));
  SceneObject* card = SceneManager::Find("Card1");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->transform()->position().x, 5);
  EXPECT_EQ(card->Find("Face")->GetComponent<Linker>()->speed, 9);
  // The override was written to the instance alone: Card1 reads 9 while the template still holds 1
  // for later instances.
  EXPECT_EQ(Templates::Get("Card")->Find("Face")->GetComponent<Linker>()->speed, 1);
}

}  // namespace
