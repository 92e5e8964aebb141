#pragma once
// Scripted input for headless runs and tests: a JSON file of timed events replayed
// through the same input feed the platform uses.
//
//   { "events": [
//     { "time": 0.5, "type": "touch", "phase": "down", "id": 0, "at": <point> },
//     { "time": 0.6, "type": "touch", "phase": "move", "id": 0, "at": <point> },
//     { "time": 0.7, "type": "touch", "phase": "up" | "cancel", "id": 0 },
//     { "time": 1.0, "type": "drag", "id": 0, "points": [<point>, ...], "duration": 0.8,
//       "mouse": false },
//     { "time": 2.0, "type": "mouse", "phase": "down" | "move" | "up", "button": 0, "at": <point> },
//     { "time": 3.0, "type": "key", "key": "Escape", "phase": "down" | "up" | "press" },
//     { "time": 3.5, "type": "text", "text": "abc" },
//     { "frame": 10, ... }   (a frame number instead of a time)
//   ] }
//
// (or just the list). A <point> is { "screen": [x, y] } (pixels from the top-left corner,
// y down, as --print-positions prints them), [x, y] (the same), { "world": [x, y] } (through the main camera) or { "object": "Name" }
// (the centre on screen of the active object of that name, looked up when the event
// fires). A drag presses at the first point, moves along the polyline over `duration`
// seconds (default 0.5) and lifts at the last point. "at" is needed to press or move a
// finger; a finger lifts where it last was, a mouse button where the mouse is.
//
// Every event is checked when the script is loaded: one that is wrong (a missing or
// wrongly typed field, an unknown type, phase or key, a malformed point) is logged with the
// file, its place in the file and what was expected, and skipped; the others still play.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

struct JsonContext;

class InputScript {
 public:
  // A place on screen as written in a script, resolved when it is used.
  struct Point {
    enum class Space { Screen, World, Object };
    Space space = Space::Screen;
    Vec2 xy{0, 0};
    std::string object;
  };

  // False (logged) when the file can't be read, isn't JSON or holds no list of events.
  bool LoadFile(const std::string& file);
  bool LoadJson(const nlohmann::json& json, const std::string& label);
  // Feeds every event due at `time` / `frame` (called once per frame before input is read).
  void Feed(double time, long frame);
  bool finished() const { return next_ >= events_.size() && drags_.empty(); }
  size_t eventCount() const { return events_.size(); }
  // Where a point lands on screen now; false when its object or the camera is missing.
  static bool Resolve(const Point& point, Vec2& screen);

 private:
  enum class Kind { Touch, Mouse, Key, Text, Drag };
  enum class Phase { None, Down, Move, Up, Cancel, Press };
  struct Event {
    double time = -1;
    long frame = -1;
    Kind kind = Kind::Touch;
    Phase phase = Phase::None;
    int id = 0;      // finger or mouse button
    Key key = Key::None;
    std::string text;
    std::optional<Point> at;
    std::vector<Point> points;  // a drag's polyline
    double duration = 0.5;
    bool mouse = false;
    std::string where;  // "file: events[3]", for messages when it fires
    bool fired = false;
  };
  struct Drag {
    int id = 0;
    double start = 0, duration = 0;
    std::vector<Point> points;
    bool mouse = false;
  };
  static std::optional<Event> ParseEvent(const nlohmann::json& e, JsonContext& ctx);
  void Fire(const Event& e, double now);
  void AdvanceDrag(Drag& d, double now, bool& done);

  std::vector<Event> events_;
  std::vector<Drag> drags_;
  std::vector<Key> pendingKeyUps_;
  std::map<int, Vec2> lastTouch_;
  size_t next_ = 0;
  std::string label_;
};

}  // namespace engine
