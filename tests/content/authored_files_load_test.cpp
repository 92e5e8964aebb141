// The game's readers of authored files, in a live headless engine: every real scene,
// template, catalogue and glyph file loads without a warning, and a catalogue or glyph
// file with a wrongly typed value loads with a logged error naming the file, the path in
// it and what was expected, keeping the entries that are fine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/platform/engine.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "game/game.h"
#include "game/tracing/catalogues.h"
#include "game/tracing/glyph/glyph_data.h"
#include "game/core/shapes_manager.h"
#include "tests/support/headless.h"

namespace {

using namespace engine;
using namespace scrivlet;
namespace fs = std::filesystem;

// Joins the text of every line that is not Info, so an empty result means the log held no warnings
// or errors. Tests compare it with "" so that a failure prints the offending lines.
std::string Problems(const LogCapture& log) {
  std::string out;
  for (const LogLine& l : log.Lines())
    if (l.level != LogLevel::Info) out += l.text + "\n";
  return out;
}

// Fixture for the game's readers: a 320 by 180 headless engine without audio, the game's
// components, and an empty active scene. The components are registered before any test reads a
// file that names them.
class AuthoredFiles : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(headless.Start(320, 180, /*audio=*/false));
    RegisterGameComponents();
    SceneManager::RegisterScene("Empty", [](Scene&) {});
    SceneManager::LoadScene("Empty");
  }
};

TEST_F(AuthoredFiles, EveryRealFileLoadsWithoutAWarning) {
  // One capture covers the whole test, so a warning from any step below fails the last check. The
  // failure then shows the log text, not which step was running.
  LogCapture log;
  for (const glyph::GlyphSet& set : glyph::LoadGlyphSets(Paths::Asset("glyphs"))) EXPECT_FALSE(set.glyphs.empty()) << set.file;
  // SetUp registered the components before this capture began. Registering the catalogue templates
  // here puts whatever that reports into the log being checked.
  RegisterCatalogueTemplates();
  for (const CatalogueSource& c : kTracingCatalogues) EXPECT_NE(Templates::Get(c.object), nullptr) << c.object;
  for (auto& e : fs::directory_iterator(Paths::Asset("templates")))
    EXPECT_NE(Templates::Get(e.path().stem().string()), nullptr) << e.path();
  // Loads each scene through SceneManager by its file stem, replacing the fixture's empty scene.
  // The next test reads the same files into a bare store instead.
  for (auto& e : fs::directory_iterator(Paths::Asset("scenes"))) {
    EXPECT_TRUE(SceneManager::LoadScene(e.path().stem().string())) << e.path();
  }
  EXPECT_EQ(Problems(log), "");
}

// Names of every object below `o` that a copy renamed: an authored instance of a template
// must keep the name it is given (scripts and code find objects by their paths).
void CollectClones(const SceneObject* o, std::vector<std::string>& out) {
  // Tests `o` itself before going down to its children, so calling this on a root covers the whole
  // tree. The marker counts wherever it stands in the name.
  if (o->name.find("(Clone)") != std::string::npos) out.push_back(o->name);
  for (auto& child : o->children()) CollectClones(child.get(), out);
}

TEST_F(AuthoredFiles, NoTemplateInstanceInAScenesFileIsRenamed) {
  for (auto& e : fs::directory_iterator(Paths::Asset("scenes"))) {
    // Loaded into a store that runs no callbacks: this is about the file, not the screen.
    Scene store(e.path().stem().string(), Scene::Kind::Templates);
    // ASSERT ends the test at the first file that does not load, since a half-filled store would
    // make the name check below meaningless.
    ASSERT_TRUE(LoadSceneFile(store, e.path().string())) << e.path();
    std::vector<std::string> clones;
    for (auto& root : store.roots()) CollectClones(root.get(), clones);
    EXPECT_TRUE(clones.empty()) << e.path().filename() << ": " << testing::PrintToString(clones);
  }
}

// Puts each wrong entry at index 1, between the valid A-t and C-t. The expected messages therefore
// say shapes[1], and the two neighbours show that reading went on past the fault.
TEST_F(AuthoredFiles, ABrokenCatalogueEntryIsLoggedAndTheOthersStay) {
  struct Case {
    const char* entry;
    const char* message;
  };
  const Case cases[] = {
      {R"({"template": {"name": 5, "text": "B"}})", "c.json: shapes[1].template.name: expected a string, got 5"},
      {R"({"template": {"name": "B-t", "text": ["B"]}})", "c.json: shapes[1].template.text: expected a string, got [\"B\"]"},
      {R"({"template": {"name": "B-t", "glyph": false}})", "c.json: shapes[1].template.glyph: expected a string, got false"},
      {R"({"template": {"text": "B"}})", "c.json: shapes[1].template.name: expected a string, got nothing"},
      {R"({"template": "B"})", "c.json: shapes[1].template: expected an object, got \"B\""},
      {R"(7)", "c.json: shapes[1]: expected an object, got 7"},
      {R"({"template": {"name": "B-t", "text": "B"}, "starsTimePeriod": "soon"})",
       "c.json: NAME.components[0].shapes[1].starsTimePeriod: expected a whole number, got \"soon\""},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    LogCapture log;
    // The counter gives Broken0, Broken1 and so on. The same name serves as shape prefix, template
    // name and name of the live copy.
    const std::string name = "Broken" + std::to_string(k++);
    const std::string json = std::string(R"({"shapePrefix": ")") + name +
                             R"(", "shapes": [{"template": {"name": "A-t", "text": "A"}}, )" + c.entry +
                             R"(, {"template": {"name": "C-t", "text": "C"}}]})";
    SceneObject* t = CatalogueTemplateFromJson(name, json, "Uppercase", "c.json");
    ASSERT_NE(t, nullptr);
    std::string message = c.message;
    // The last case has this placeholder because its message starts with the object's name: for
    // Broken6 it becomes "c.json: Broken6.components[0].shapes[1].starsTimePeriod: ...".
    if (auto at = message.find("NAME"); at != std::string::npos) message.replace(at, 4, name);  // the catalogue's object
    EXPECT_TRUE(log.Contains(LogLevel::Error, message)) << Problems(log);
    SceneObject* live = InstantiateAs(t, name, Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_NE(live, nullptr);
    const auto& shapes = live->GetComponent<ShapesManager>()->shapes;
    // A lower bound, so the test holds whether the wrong entry is dropped or kept without its bad
    // field. Checking the first and last shape then shows that both neighbours survived in order.
    ASSERT_GE(shapes.size(), 2u);
    EXPECT_EQ(shapes.front().templateObject->name, "A-t");
    EXPECT_EQ(shapes.back().templateObject->name, "C-t");
  }
}

// The four texts are a syntax error, a list where an object belongs, a number for `shapes`, and
// lists nested 5000 deep. Each must still give a template with a ShapesManager, so callers get an
// empty catalogue and not null.
TEST_F(AuthoredFiles, ABrokenCatalogueFileGivesAnEmptyCatalogue) {
  for (const std::string& text : {std::string("{\"shapes\": [1,}"), std::string("[1, 2]"),
                                 std::string("{\"shapes\": 3}"),
                                 "{\"shapes\": " + std::string(5000, '[') + std::string(5000, ']') + "}"}) {
    // Cut to 40 characters because the nested text is over 10,000 long.
    SCOPED_TRACE(text.substr(0, 40));
    LogCapture log;
    // The four texts differ in length, so their sizes give each template its own name.
    SceneObject* t = CatalogueTemplateFromJson("Empty" + std::to_string(text.size()), text, "Uppercase", "c.json");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->GetComponent<ShapesManager>()->shapes.empty());
    EXPECT_NE(Problems(log), "");
  }
}

// Each broken glyph x comes before the valid l, so finding l alone proves that the parser dropped
// x and carried on.
TEST_F(AuthoredFiles, ABrokenGlyphIsSkippedAndTheOthersStay) {
  const std::string good = R"({"name": "l", "width": 0.5, "strokes": [{"kind": "linear", "path": ["Tc", "Bc"]}]})";
  // Every entry is well-formed JSON, so the fault has to be found in a field's value. 1e300, for
  // example, is a finite double but lies far beyond the range of a float.
  const char* broken[] = {
      R"({"name": "x", "width": "wide", "strokes": []})",
      R"({"name": "x", "width": 0.5, "strokes": [{"kind": 3}]})",
      R"({"name": "x", "width": 0.5, "strokes": [{"kind": "linear", "join": 1, "path": ["Tc", "Bc"]}]})",
      R"({"name": "x", "width": 0.5, "strokes": [{"kind": "linear", "path": ["Tc", [1e300, 0]]}]})",
      R"({"name": "x", "width": 0.5, "strokes": [{"kind": "radial", "path": [{"arc": [0, 0, 1e300, 1], "from": 0, "to": 6, "dir": "cw"}]}]})",
      R"({"name": "x", "width": 0.5, "strokes": [{"kind": "radial", "path": [{"arc": "o", "from": "noon", "to": 6, "dir": "cw"}]}]})",
      R"({"name": "x", "width": 0.5, "strokes": [{"kind": "point", "at": "Tc", "join": "retrace"}]})",
  };
  for (const char* b : broken) {
    SCOPED_TRACE(b);
    LogCapture log;
    glyph::GlyphSet set = glyph::ParseGlyphSet(std::string(R"({"set": "T", "glyphs": [)") + b + "," + good + "]}", "g.json");
    ASSERT_EQ(set.glyphs.size(), 1u);
    EXPECT_EQ(set.glyphs[0].name, "l");
    // Counts lines of every level, Info included: one wrong field must give one message, with no
    // follow-on errors.
    ASSERT_EQ(log.Lines().size(), 1u) << Problems(log);
    // rfind with position 0 matches only at the start of the text, so this is a prefix test. The
    // field's name and the rest of the message are left open.
    EXPECT_EQ(log.Lines()[0].text.rfind("glyphs: g.json: glyph 'x': field '", 0), 0u) << log.Lines()[0].text;
  }
  LogCapture log;
  // Nesting beyond the limit rejects the whole file, unlike one bad glyph: even `good`, which
  // comes first in the list, is not kept.
  glyph::GlyphSet deep = glyph::ParseGlyphSet(
      R"({"set": "T", "glyphs": [)" + good + "," + std::string(5000, '[') + std::string(5000, ']') + "]}", "g.json");
  EXPECT_TRUE(deep.glyphs.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "glyphs: g.json: expected at most 256 levels of nested lists and objects, got more"));
}

}  // namespace
