// Hand-edited scene and template files with a wrongly typed value anywhere: each one loads
// with a logged error naming the file, the path inside it and what was expected, and
// everything else in the file is still built. Documents nested absurdly deep are refused
// or cut off instead of overflowing the stack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/scene/loader.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

enum class Brush { ROUND = 0, FLAT = 1 };
// These names are the ones listed in the error for a bad value: "expected one of ROUND, FLAT, got
// 7".
SCRIVLET_ENUM(Brush, {"ROUND", 0}, {"FLAT", 1})

struct Painter : Component {
  Gradient ramp;
  Color tint;
  int count = 0;
  // Narrower than count, so that 300, a fine int, is out of range here and the error names the
  // limits 0 to 255.
  uint8_t small = 0;
  Ref<SceneObject> target;
  Brush brush = Brush::ROUND;
  template <class V>
  void Fields(V& v) {
    // The strings are the keys in the JSON and also appear in error paths, as in
    // "Obj.components[0].ramp", so renaming one changes the expected messages below.
    v("ramp", ramp);
    v("tint", tint);
    v("count", count);
    v("small", small);
    v("target", target);
    v("brush", brush);
  }
};

class BrokenDocuments : public ::testing::Test {
 protected:
  // The component types have to be registered before a document is loaded, because "type" is
  // looked up by name.
  void SetUp() override {
    RegisterEngineComponents();
    ComponentRegistry::Register<Painter>("Painter");
  }
  void TearDown() override {
    // Scenes and cached templates outlive a single test, so both are dropped here to keep "Card"
    // or "Loop" from reaching the next one.
    SceneManager::Shutdown();
    ClearTemplateCache();
  }
};

// The first object is the broken one; "Good" after it must load regardless.
Json SceneWith(const std::string& brokenObject) {
  // The broken object is pasted in as text and must still be valid JSON: the cases test wrong
  // types, not syntax errors.
  return Json::parse(R"({"objects": [)" + brokenObject +
                     R"(, {"name": "Good", "components": [{"type": "Painter", "count": 4}]}]})");
}

TEST_F(BrokenDocuments, EachBadValueIsLoggedAndTheRestLoads) {
  struct Case {
    const char* object;
    const char* message;
    const char* builtAs;  // the broken object's name once built; null when it is left out
  };
  // A message is the file, the path and the expectation. The path begins with the object's name,
  // then keys joined by dots and list positions in brackets:
  // "Obj.components[0].ramp.colors[0].time" is the time of the first colour in the first
  // component. An object whose own name is bad has no such prefix and is built as "Object".
  const Case cases[] = {
      {R"({"name": 7})", "s.json: name: expected a string, got 7", "Object"},
      {R"({"name": "Obj", "tag": []})", "s.json: Obj.tag: expected a string, got []", "Obj"},
      {R"({"name": "Obj", "layer": 1.5})", "s.json: Obj.layer: expected a whole number (32-bit), got 1.5", "Obj"},
      {R"({"name": "Obj", "active": "yes"})", "s.json: Obj.active: expected true or false, got \"yes\"", "Obj"},
      {R"({"name": "Obj", "transform": 3})", "s.json: Obj.transform: expected an object, got 3", "Obj"},
      {R"({"name": "Obj", "transform": {"position": [1, "x", 0]}})",
       "s.json: Obj.transform.position: expected a list of numbers, got [1,\"x\",0]", "Obj"},
      {R"({"name": "Obj", "rect": {"z": "up"}})", "s.json: Obj.rect.z: expected a number, got \"up\"", "Obj"},
      {R"({"name": "Obj", "children": {}})", "s.json: Obj.children: expected a list, got {}", "Obj"},
      {R"({"name": "Obj", "components": [5]})", "s.json: Obj.components[0]: expected an object, got 5", "Obj"},
      {R"({"name": "Obj", "components": [{"type": 5}]})",
       "s.json: Obj.components[0].type: expected a string, got 5", "Obj"},
      {R"({"name": "Obj", "components": [{"count": 1}]})",
       "s.json: Obj.components[0].type: expected a string, got nothing", "Obj"},
      {R"({"name": "Obj", "components": [{"type": "Painter", "enabled": "no"}]})",
       "s.json: Obj.components[0].enabled: expected true or false, got \"no\"", "Obj"},
      {R"({"name": "Obj", "components": [{"type": "Painter", "ramp": {"colors": [{"color": "#ff0000", "time": "late"}]}}]})",
       "s.json: Obj.components[0].ramp.colors[0].time: expected a number, got \"late\"", "Obj"},
      {R"({"name": "Obj", "components": [{"type": "Painter", "ramp": {"colors": [5]}}]})",
       "s.json: Obj.components[0].ramp.colors[0]: expected an object, got 5", "Obj"},
      {R"({"name": "Obj", "components": [{"type": "Painter", "ramp": {"alphas": [{"alpha": true}]}}]})",
       "s.json: Obj.components[0].ramp.alphas[0].alpha: expected a number, got true", "Obj"},
      {R"({"name": "Obj", "components": [{"type": "Painter", "count": 1e12}]})",
       "s.json: Obj.components[0].count: expected a whole number from -2147483648 to 2147483647, got 1000000000000.0",
       "Obj"},
      {R"({"name": "Obj", "components": [{"type": "Painter", "small": 300}]})",
       "s.json: Obj.components[0].small: expected a whole number from 0 to 255, got 300", "Obj"},
      {R"({"name": "Obj", "components": [{"type": "Painter", "target": {"template": 5}}]})",
       "s.json: Obj.components[0].target.template: expected a string, got 5", "Obj"},
      {R"({"name": "Obj", "components": [{"type": "Painter", "brush": 7}]})",
       "s.json: Obj.components[0].brush: expected one of ROUND, FLAT, got 7", "Obj"},
      {R"({"template": 4})", "s.json: expected a template name, got 4", nullptr},
      {R"({"template": "Card", "name": "Obj", "overrides": []})", "s.json: overrides: expected an object, got []",
       "Obj"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    // Starts each case with an empty scene; otherwise Find("Good") could return the object left by
    // the case before.
    SceneManager::Shutdown();
    // Used by the last case, which creates a copy named "Obj" although its overrides have the
    // wrong type.
    Templates::FromJson("Card", Json::parse(R"({"name": "Card", "components": [{"type": "Painter"}]})"),
                        "Card.json");
    LogCapture log;
    // False means that something was wrong, not that nothing was loaded: the checks below find the
    // objects that were built all the same.
    EXPECT_FALSE(LoadSceneJson(*SceneManager::ActiveScene(), SceneWith(c.object), "s.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    SceneObject* good = SceneManager::Find("Good");
    ASSERT_NE(good, nullptr);
    // 4 is the value from the document, while a Painter that was created but not filled in would
    // have 0.
    EXPECT_EQ(good->GetComponent<Painter>()->count, 4);
    if (c.builtAs) EXPECT_NE(SceneManager::Find(c.builtAs), nullptr);
  }
}

// {"name": "L1", "children": [{"name": "L2", "children": [...]}]}, `levels` objects deep.
std::string Chain(int levels) {
  // Both halves grow together, one closing "]}" per opened object. For two levels the result is L1
  // holding L2, whose list of children is empty.
  std::string open, close;
  for (int i = 1; i <= levels; ++i) {
    open += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    close += "]}";
  }
  return open + close;
}

// Follows the first child at each step and returns 0 for null, so a failed Find shows up as a
// wrong length, not a crash.
int ChainLength(const SceneObject* o) {
  int n = 0;
  for (; o; o = o->children().empty() ? nullptr : o->children()[0].get()) ++n;
  return n;
}

TEST_F(BrokenDocuments, ObjectsNestedTooDeepAreCutOffAndTheRestLoads) {
  LogCapture log;
  // 70 objects are over the limit of 64 for objects, but each adds just two levels of JSON. With
  // the outer object and list that makes 142, under the 256 at which a whole document is refused.
  EXPECT_FALSE(LoadSceneJson(*SceneManager::ActiveScene(), SceneWith(Chain(70)), "deep.json"));
  EXPECT_EQ(ChainLength(SceneManager::Find("L1")), 64);
  // The cut is reported once, not again for each of the six objects dropped with it.
  ASSERT_EQ(log.Lines().size(), 1u);
  std::string path = "L1";
  for (int i = 2; i <= 64; ++i) path += ".L" + std::to_string(i);
  // rfind from position 0 returning 0 means "starts with". The rest of the line is the text of the
  // rejected value, which is not compared. The path ends at L64, the deepest object that is kept.
  EXPECT_EQ(log.Lines()[0].text.rfind("deep.json: " + path + ": expected objects nested at most 64 deep, got {", 0), 0u)
      << log.Lines()[0].text;
  EXPECT_NE(SceneManager::Find("Good"), nullptr);
}

TEST_F(BrokenDocuments, AbsurdlyDeepDocumentsAreRefusedWhole) {
  const std::string dir = testing::TempDir() + "deep_docs";
  std::filesystem::create_directories(dir);
  const std::string file = dir + "/deep.json";
  {
    // The surrounding block closes the stream, which writes out its buffer, before LoadSceneFile
    // opens the file.
    std::ofstream out(file);
    out << R"({"objects": [{"name": "A", "components": [{"type": "Painter", "count": )"
        << std::string(5000, '[') << std::string(5000, ']') << "}]}]}";
  }
  LogCapture log;
  EXPECT_FALSE(LoadSceneFile(*SceneManager::ActiveScene(), file));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           file + ": expected at most 256 levels of nested lists and objects, got more"));

  // Handed over in memory (generated content), the same document is refused too.
  Json deep = Json::object();
  Json* tip = &deep;
  // Each step gives the current object a list with one empty object and moves the pointer into it,
  // adding two levels. The pointer stays valid because a list is not changed again once it has
  // been entered.
  for (int i = 0; i < 5000; ++i) tip = &((*tip)["children"] = Json::array({Json::object()}))[0];
  EXPECT_EQ(Templates::FromJson("Deep", deep, "Deep.json"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Deep.json: expected at most 256 levels of nested lists and objects, got more"));
}

TEST_F(BrokenDocuments, ATemplateThatContainsItselfIsRefused) {
  const std::string root = testing::TempDir() + "self_template_assets";
  std::filesystem::create_directories(root + "/templates");
  // The temporary stream is destroyed at the end of this statement, so the file is complete before
  // Templates::Get reads it.
  std::ofstream(root + "/templates/Loop.json") << R"({"name": "Loop", "children": [{"template": "Loop"}]})";
  const std::string previous = Paths::AssetsRoot();
  Paths::SetAssetsRoot(root);
  LogCapture log;
  SceneObject* loop = Templates::Get("Loop");
  // The assets root is shared by the whole process. It is put back before the checks because a
  // failing ASSERT_NE returns at once and would leave it changed for later tests.
  Paths::SetAssetsRoot(previous);
  ASSERT_NE(loop, nullptr);
  // The outer template is still built; just the child that would repeat it is left out.
  EXPECT_TRUE(loop->children().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           root + "/templates/Loop.json: the template Loop contains a copy of itself"));
}

}  // namespace
