// Input scripts are outside input: every malformed event is named in the log and skipped,
// and the rest of the script still plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/platform/engine.h"
#include "engine/platform/input_script.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "tests/support/headless.h"

using namespace engine;

namespace {

// Checks how input scripts are read and played, using the captured log as the main evidence.
// Loading has two kinds of failure: a bad event is logged and dropped while the load still
// succeeds, and a script with no usable event list fails as a whole. The last test plays a mixed
// script through a running engine and looks at the touches that result. This event is the valid
// neighbour placed after each malformed one, to show that reading carries on past the error.
const Json kGood = Json::parse(R"({"frame": 1, "type": "touch", "phase": "down", "at": {"screen": [10, 20]}})");

TEST(InputScript, EachMalformedEventIsLoggedWithItsPlaceAndSkipped) {
  struct Case {
    const char* event;
    const char* logged;
  };
  // Each event breaks one rule, and the expected text gives the source name, the path to the
  // faulty value and what was found there. The path goes as deep as the fault: a short pair inside
  // the second drag point is reported at events[0].points[1].screen, but a missing "at" is
  // reported at events[0], since there is no value to point to.
  const Case cases[] = {
      {R"({"frame": 1, "type": "touch", "phase": "down", "at": {"screen": [1]}})",
       "s.json: events[0].at.screen: expected [x, y], got [1]"},
      {R"({"frame": 1, "type": "touch", "phase": "move", "at": {"world": ["a", 2]}})",
       "s.json: events[0].at.world: expected [x, y], got [\"a\",2]"},
      {R"({"frame": 1, "type": "touch", "phase": "down", "at": [1, 2, 3]})",
       "s.json: events[0].at: expected [x, y], got [1,2,3]"},
      {R"({"frame": 1, "type": "touch", "phase": "down", "at": {"screen": [1, 2], "world": [1, 2]}})",
       "s.json: events[0].at: expected a point: {\"screen\": [x, y]}, {\"world\": [x, y]}, {\"object\": \"Name\"} "
       "or [x, y], got {\"screen\":[1,2],\"world\":[1,2]}"},
      {R"({"frame": 1, "type": "mouse", "phase": "down", "at": {"object": 3}})",
       "s.json: events[0].at.object: expected the name of an object, got 3"},
      {R"({"frame": 1, "type": "touch", "phase": "down"})",
       "s.json: events[0]: expected a point: {\"screen\": [x, y]}, {\"world\": [x, y]}, {\"object\": \"Name\"} "
       "or [x, y] as \"at\", got nothing"},
      {R"({"frame": "1", "type": "touch", "phase": "up"})", "s.json: events[0].frame: expected a whole number, got \"1\""},
      {R"({"frame": -2, "type": "touch", "phase": "up"})", "s.json: events[0].frame: expected a frame number, 0 or more, got -2"},
      {R"({"time": true, "type": "touch", "phase": "up"})", "s.json: events[0].time: expected a number, got true"},
      {R"({"type": "touch", "phase": "up"})",
       "s.json: events[0]: expected \"time\" (seconds) or \"frame\" (a frame number), got nothing"},
      {R"({"time": 0, "type": 7})", "s.json: events[0].type: expected a string, got 7"},
      {R"({"time": 0, "type": "swipe"})", "s.json: events[0].type: expected touch, mouse, key, text or drag, got \"swipe\""},
      {R"({"time": 0, "type": "touch", "phase": "press"})",
       "s.json: events[0].phase: expected one of down, move, up, cancel, got \"press\""},
      {R"({"time": 0, "type": "mouse", "phase": "cancel"})",
       "s.json: events[0].phase: expected one of down, move, up, got \"cancel\""},
      {R"({"time": 0, "type": "touch", "phase": "up", "id": "x"})",
       "s.json: events[0].id: expected a whole number (32-bit), got \"x\""},
      {R"({"time": 0, "type": "mouse", "phase": "up", "button": 9})",
       "s.json: events[0].button: expected a mouse button from 0 to 4, got 9"},
      {R"({"time": 0, "type": "key", "key": "F13", "phase": "press"})",
       "s.json: events[0].key: expected a key: Escape, Back, Left, Right, Up, Down, Space, Return or Backspace, got \"F13\""},
      {R"({"time": 0, "type": "key", "key": "Escape"})", "s.json: events[0].phase: expected a string, got nothing"},
      {R"({"time": 0, "type": "text", "text": ["a"]})", "s.json: events[0].text: expected a string, got [\"a\"]"},
      {R"({"time": 0, "type": "drag", "points": []})", "s.json: events[0].points: expected a list of one point or more, got []"},
      {R"({"time": 0, "type": "drag", "points": {"screen": [1, 2]}})",
       "s.json: events[0].points: expected a list, got {\"screen\":[1,2]}"},
      {R"({"time": 0, "type": "drag", "points": [[1, 2], {"screen": [1]}]})",
       "s.json: events[0].points[1].screen: expected [x, y], got [1]"},
      {R"({"time": 0, "type": "drag", "points": [[1, 2]], "duration": -1})",
       "s.json: events[0].duration: expected seconds, 0 or more, got -1"},
      {R"({"time": 0, "type": "drag", "points": [[1, 2]], "mouse": "yes"})",
       "s.json: events[0].mouse: expected true or false, got \"yes\""},
      {R"("touch")", "s.json: events[0]: expected an object, got \"touch\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // A fresh capture for each case keeps a message logged by an earlier one from satisfying this
    // check.
    LogCapture log;
    InputScript script;
    // The outer braces build an object because they hold a pair that starts with a string; the
    // inner ones build the array of two events. The load has to return true even though the first
    // event is bad.
    ASSERT_TRUE(script.LoadJson({{"events", {Json::parse(c.event), kGood}}}, "s.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    // A count of 2 would mean the bad event was kept, and 0 that it took the good one down with
    // it.
    EXPECT_EQ(script.eventCount(), 1u) << "the bad event is skipped, the good one kept";
  }
}

TEST(InputScript, AScriptWithoutAListOfEventsIsRefused) {
  struct Case {
    Json script;
    const char* logged;
  };
  Json deep = Json::array();
  // Each pass wraps the value in one more array, so 300 passes around the empty one give 301
  // levels, well past the limit of 256.
  for (int i = 0; i < 300; ++i) deep = Json::array({deep});
  // The misspelled "evnts" is reported as a missing "events", so the message names the key that
  // was needed and not the one that was found.
  const Case cases[] = {
      {3, "s.json: expected {\"events\": [...]} or a list of events, got 3"},
      {{{"events", 3}}, "s.json: events: expected a list, got 3"},
      {{{"evnts", Json::array()}}, "s.json: events: expected a list, got nothing"},
      {{{"events", deep}}, "s.json: expected at most 256 levels of nested lists and objects, got more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    LogCapture log;
    InputScript script;
    EXPECT_FALSE(script.LoadJson(c.script, "s.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
  }

  testsupport::TempDir tmp("script");
  const std::filesystem::path dir = tmp.path();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadFile reads it. The text stops inside the list, so it can't be parsed.
  std::ofstream(dir / "broken.json") << R"({"events": [)";
  InputScript script;
  LogCapture log;
  EXPECT_FALSE(script.LoadFile((dir / "missing.json").string()));
  EXPECT_FALSE(script.LoadFile((dir / "broken.json").string()));
  // Exactly one line for each file: neither failure may be silent, and neither may be reported
  // twice.
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(InputScript, GoodEventsPlayBesideBadOnesAndAMissingObjectIsOnlyAWarning) {
  testsupport::HeadlessEngine engine("script-run");
  ASSERT_TRUE(engine.Start(400, 200));
  // The scene holds nothing but a camera, so the name "Nobody" used by the drag below has no
  // object to match.
  SceneManager::RegisterScene("Stage", [](Scene& s) {
    LoadSceneJson(s, Json::parse(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 1}]}]})"),
                  "stage");
  });
  SceneManager::LoadScene("Stage");
  // The capture starts before the script is handed over, so it covers both the loading and the
  // frames that play it.
  LogCapture log;
  // The first event is malformed, the second is a good touch, and the third is well formed but
  // names an absent object, so it can't be turned down for its shape alone.
  ASSERT_TRUE(Engine::UseInputScript(Json::parse(R"({"events": [
      {"frame": 1, "type": "touch", "phase": "down", "id": 1, "at": {"screen": [1]}},
      {"frame": 1, "type": "touch", "phase": "down", "at": {"screen": [10, 20]}},
      {"frame": 1, "type": "drag", "id": 2, "points": [{"object": "Nobody"}, [5, 5]]}]})"),
                                     "s.json"));
  // The events are all set for frame 1, and two steps reach it whether frames are counted from 0
  // or from 1.
  for (int i = 0; i < 2; ++i) Engine::Frame(1.0f / 60);
  // An assert, because the lines below read touch 0. One touch means that neither the malformed
  // event nor the drag put a finger down.
  ASSERT_EQ(Input::touchCount(), 1);
  // The good touch gives no id and gets 0; a 1 or 2 here would belong to one of the other events.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // From the top-left in the script, y up in the engine.
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(10, static_cast<float>(Screen::height) - 20));
  // The warning says events[2], the drag's place in the script as written, although events[0] was
  // dropped; counting only the kept events would give 1.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "s.json: events[2]: can't place the drag's first point now"));
}

}  // namespace
