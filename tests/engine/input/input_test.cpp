/*
 * Feeds raw touch, mouse, key and text events into the Input class and checks what a frame then
 * reports. Most tests push events through Feed, call BeginFrame to turn them into that frame's
 * state, and then compare the queries with expected values. Input is static and shared, so
 * table-driven cases call Reset before they start. The tables encode a frame as a short string, so
 * one comparison covers presence, phase or edge, and position. A recurring rule is that events
 * which would need two phases in one frame are spread over two.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/headless.h"

namespace engine {
namespace {

using Feed = Input::Feed;

// "id Phase x,y dx,dy" for each reported touch, joined by "; ".
std::string Touches() {
  std::string out;
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch t = Input::GetTouch(i);
    if (!out.empty()) out += "; ";
    // The cast drops fractions, which is why the tables use whole coordinates: a delta of 0.5
    // would print as 0 and look like no movement.
    auto num = [](float v) { return std::to_string(static_cast<int>(v)); };
    out += std::to_string(t.fingerId) + " " + ToString(t.phase) + " " + num(t.position.x) + "," +
           num(t.position.y) + " " + num(t.deltaPosition.x) + "," + num(t.deltaPosition.y);
  }
  return out;
}

// One simulated frame: feed runs before BeginFrame, and touches is the Touches() string expected
// straight after it. An empty string means no touch is reported.
struct Frame {
  std::function<void()> feed;
  std::string touches;
};
struct Case {
  const char* name;
  // This flag and the next are copied to Input::touchSupported and Input::multiTouchEnabled before
  // the first frame of the case.
  bool touchDevice;
  bool multiTouch;
  std::vector<Frame> frames;
};

class InputTest : public testsupport::ProcessStateTest {};

// Deltas compare a finger's place at the end of two frames, not its path: 10,10 to 12,11 to 15,12
// gives one Moved with 5,2, and a move to 20,20 and back gives Stationary. When a finger goes down
// and up within one frame, Began is reported first and the release waits: down at 5,6, a move to
// 7,6 and up at 8,6 read as Began 7,6 with no delta, then Ended 8,6 with delta 1,0.
TEST_F(InputTest, TouchPhasesFrameByFrame) {
  auto none = [] {};
  const Case cases[] = {
      {"down, move, hold, move in place, up", true, true,
       {{[] { Feed::TouchDown(1, {10, 10}); }, "1 Began 10,10 0,0"},
        {[] { Feed::TouchMove(1, {12, 11}); Feed::TouchMove(1, {15, 12}); }, "1 Moved 15,12 5,2"},
        {none, "1 Stationary 15,12 0,0"},
        {[] { Feed::TouchMove(1, {20, 20}); Feed::TouchMove(1, {15, 12}); }, "1 Stationary 15,12 0,0"},
        {[] { Feed::TouchUp(1, {20, 12}); }, "1 Ended 20,12 5,0"},
        {none, ""}}},
      {"a tap within one frame is not lost", true, true,
       {{[] { Feed::TouchDown(3, {5, 6}); Feed::TouchMove(3, {7, 6}); Feed::TouchUp(3, {8, 6}); }, "3 Began 7,6 0,0"},
        {none, "3 Ended 8,6 1,0"},
        {none, ""}}},
      {"up and down again of one finger in one frame", true, true,
       {{[] { Feed::TouchDown(1, {0, 0}); }, "1 Began 0,0 0,0"},
        {[] { Feed::TouchUp(1, {0, 0}); Feed::TouchDown(1, {50, 50}); }, "1 Ended 0,0 0,0"},
        {none, "1 Began 50,50 0,0"},
        {none, "1 Stationary 50,50 0,0"}}},
      {"cancel", true, true,
       {{[] { Feed::TouchDown(1, {1, 1}); }, "1 Began 1,1 0,0"},
        {[] { Feed::TouchCancel(1); }, "1 Canceled 1,1 0,0"},
        {none, ""}}},
      {"events of unknown fingers are ignored", true, true,
       {{[] { Feed::TouchMove(9, {1, 1}); Feed::TouchUp(8, {1, 1}); }, ""}}},
      {"two fingers keep the order they went down in", true, true,
       {{[] { Feed::TouchDown(2, {1, 1}); Feed::TouchDown(1, {9, 9}); }, "2 Began 1,1 0,0; 1 Began 9,9 0,0"},
        {[] { Feed::TouchUp(2, {1, 1}); Feed::TouchMove(1, {9, 19}); }, "2 Ended 1,1 0,0; 1 Moved 9,19 0,10"},
        {none, "1 Stationary 9,19 0,0"}}},
      {"multi-touch off hides every finger but the first", true, false,
       {{[] { Feed::TouchDown(1, {1, 1}); }, "1 Began 1,1 0,0"},
        {[] { Feed::TouchDown(2, {5, 5}); }, "1 Stationary 1,1 0,0"},
        {[] { Feed::TouchUp(1, {1, 1}); }, "1 Ended 1,1 0,0"},
        {[] { Feed::TouchMove(2, {6, 6}); }, ""},  // finger 2 began hidden and stays hidden
        {[] { Feed::TouchUp(2, {6, 6}); Feed::TouchDown(3, {7, 7}); }, "3 Began 7,7 0,0"}}},
      {"without multi-touch a new finger as the first one lifts waits a frame", true, false,
       {{[] { Feed::TouchDown(1, {1, 1}); }, "1 Began 1,1 0,0"},
        {[] { Feed::TouchUp(1, {1, 1}); Feed::TouchDown(2, {4, 4}); }, "1 Ended 1,1 0,0"},
        {none, "2 Began 4,4 0,0"}}},
      {"no touchscreen: the left button drives touch 0", false, true,
       {{[] { Feed::MouseMove({5, 5}); }, ""},
        {[] { Feed::MouseButton(0, true); }, "0 Began 5,5 0,0"},
        {[] { Feed::MouseMove({8, 5}); }, "0 Moved 8,5 3,0"},
        {none, "0 Stationary 8,5 0,0"},
        {[] { Feed::MouseMove({9, 7}); Feed::MouseButton(0, false); }, "0 Ended 9,7 1,2"},
        {[] { Feed::MouseMove({20, 20}); Feed::MouseButton(1, true); }, ""}}},
      {"no touchscreen: a click within one frame", false, true,
       {{[] { Feed::MouseMove({3, 4}); Feed::MouseButton(0, true); Feed::MouseButton(0, false); }, "0 Began 3,4 0,0"},
        {none, "0 Ended 3,4 0,0"},
        {none, ""}}},
      {"touchscreen: the mouse makes no touches", true, true,
       {{[] { Feed::MouseMove({3, 4}); Feed::MouseButton(0, true); }, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Some cases end with a finger or button still down, so without this it would carry over into
    // the next case. The two flags are set afterwards so that they hold whatever Reset does to
    // them.
    Input::Reset();
    Input::touchSupported = c.touchDevice;
    Input::multiTouchEnabled = c.multiTouch;
    int n = 0;
    for (const Frame& f : c.frames) {
      f.feed();
      // This runs even when nothing was fed, since that is how a postponed release or press comes
      // out and how an ended touch disappears.
      Input::BeginFrame();
      EXPECT_EQ(Touches(), f.touches) << "frame " << n;
      ++n;
    }
  }
}

// "H" held, "D" down edge, "U" up edge, "-" none.
std::string KeyState(Key k) {
  // The letters are added in a fixed order, so the frame of a press reads "HD" and the frame of a
  // release reads "U", no longer held.
  std::string s;
  if (Input::GetKey(k)) s += "H";
  if (Input::GetKeyDown(k)) s += "D";
  if (Input::GetKeyUp(k)) s += "U";
  return s.empty() ? "-" : s;
}
std::string ButtonState(int b) {
  std::string s;
  if (Input::GetMouseButton(b)) s += "H";
  if (Input::GetMouseButtonDown(b)) s += "D";
  if (Input::GetMouseButtonUp(b)) s += "U";
  return s.empty() ? "-" : s;
}

// The key and the mouse button must follow the same rule: at most one edge per frame, with a
// second one postponed. Release and press in one frame therefore reads "U", then "HD" a frame
// later, although the key is physically down all along.
TEST_F(InputTest, KeyAndButtonEdges) {
  struct EdgeCase {
    const char* name;
    // An empty inner list is a frame without events. Each frame needs its own entry in expected,
    // which is indexed by frame number without a bounds check.
    std::vector<std::vector<bool>> frames;  // the presses (true) and releases fed in each frame
    std::vector<std::string> expected;
  } cases[] = {
      {"press, hold, release", {{true}, {}, {false}, {}}, {"HD", "H", "U", "-"}},
      {"press and release in one frame", {{true, false}, {}, {}}, {"HD", "U", "-"}},
      {"release and press again in one frame", {{true}, {false, true}, {}, {}}, {"HD", "U", "HD", "H"}},
      {"auto-repeat gives no second edge", {{true}, {true, true}, {false}}, {"HD", "H", "U"}},
      {"a release of an unpressed key is nothing", {{false}, {}}, {"-", "-"}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int which = 0; which < 2; ++which) {  // once as a key, once as the right mouse button
      Input::Reset();
      for (size_t f = 0; f < c.frames.size(); ++f) {
        for (bool down : c.frames[f]) {
          if (which == 0) Feed::Key(Key::Escape, down);
          else Feed::MouseButton(1, down);
        }
        Input::BeginFrame();
        EXPECT_EQ(which == 0 ? KeyState(Key::Escape) : ButtonState(1), c.expected[f])
            << (which == 0 ? "key" : "button") << ", frame " << f;
        // Space is never fed, so this catches an event that sets more than its own key.
        EXPECT_EQ(KeyState(Key::Space), "-");
      }
    }
  }
}

TEST_F(InputTest, OnATouchDeviceTheFirstFingerIsTheMouse) {
  Input::touchSupported = true;
  Feed::MouseMove({1, 1});
  Input::BeginFrame();

  Feed::TouchDown(7, {30, 40});
  Input::BeginFrame();
  EXPECT_EQ(Input::mousePosition(), Vec3(30, 40, 0));
  EXPECT_EQ(ButtonState(0), "HD");

  Feed::TouchMove(7, {35, 40});
  Feed::TouchDown(8, {100, 100});  // a second finger moves nothing
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::mousePosition(), Vec3(35, 40, 0));
  EXPECT_EQ(ButtonState(0), "H");

  // The release carries its own position, and the mouse takes it over in the same frame as the up
  // edge.
  Feed::TouchUp(7, {36, 41});
  Input::BeginFrame();
  EXPECT_EQ(Input::mousePosition(), Vec3(36, 41, 0));
  EXPECT_EQ(ButtonState(0), "U");

  Input::BeginFrame();  // finger 8 is still down but it is not the first finger
  EXPECT_EQ(Input::mousePosition(), Vec3(36, 41, 0));
  EXPECT_EQ(ButtonState(0), "-");

  // A tap within one frame still clicks.
  Feed::TouchUp(8, {100, 100});
  // Finger 8 lifts earlier in this same frame, so finger 9 starts as the first finger and takes
  // over the mouse, press and position included.
  Feed::TouchDown(9, {50, 60});
  Feed::TouchUp(9, {50, 60});
  Input::BeginFrame();
  EXPECT_EQ(ButtonState(0), "HD");
  EXPECT_EQ(Input::mousePosition(), Vec3(50, 60, 0));
  Input::BeginFrame();
  EXPECT_EQ(ButtonState(0), "U");
}

TEST_F(InputTest, MouseWithoutTouchscreenIsPlainMouse) {
  Feed::MouseMove({12, 34});
  Feed::MouseButton(0, true);
  Input::BeginFrame();
  EXPECT_EQ(Input::mousePosition(), Vec3(12, 34, 0));
  EXPECT_EQ(ButtonState(0), "HD");
  // Only a mouse button was pressed, so this shows that buttons count for anyKey and anyKeyDown
  // too.
  EXPECT_TRUE(Input::anyKeyDown());
  Input::BeginFrame();
  EXPECT_EQ(ButtonState(0), "H");
  EXPECT_TRUE(Input::anyKey());
  EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(InputTest, TypedTextBelongsToOneFrame) {
  // Pieces fed in one frame are joined in order, multi-byte characters intact, while Backspace
  // shows up as a key and adds nothing to the text.
  Feed::Text("a");
  Feed::Text("é✏");
  Feed::Key(Key::Backspace, true);
  Input::BeginFrame();
  EXPECT_EQ(Input::TextThisFrame(), "aé✏");
  EXPECT_EQ(KeyState(Key::Backspace), "HD");
  Input::BeginFrame();
  EXPECT_EQ(Input::TextThisFrame(), "");
}

TEST_F(InputTest, OutOfRangeQueriesAreSafe) {
  // The capture has to exist before the query below, whose single log line it counts.
  LogCapture log;
  // No touch has been fed, so index 0 is already out of range and yields a Canceled touch with
  // finger -1.
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Canceled);
  EXPECT_EQ(t.fingerId, -1);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_FALSE(Input::GetMouseButton(-1));
  EXPECT_FALSE(Input::GetMouseButtonDown(99));
  EXPECT_FALSE(Input::GetKey(Key::None));
  // Feeding a button or key outside the range must leave no state behind, which anyKey confirms
  // after BeginFrame.
  Feed::MouseButton(42, true);
  Feed::Key(Key::Count, true);
  Input::BeginFrame();
  EXPECT_FALSE(Input::anyKey());
}

}  // namespace
}  // namespace engine
