#pragma once
// Scripted input for headless runs and tests: a JSON file of timed events replayed
// through the same input feed the platform uses.
//
//   { "events": [
//     { "time": 0.5, "type": "touch", "phase": "down", "id": 0, "at": <point> },
//     { "time": 0.6, "type": "touch", "phase": "move", "id": 0, "at": <point> },
//     { "time": 0.7, "type": "touch", "phase": "up",   "id": 0 },
//     { "time": 1.0, "type": "drag", "id": 0, "points": [<point>, ...], "duration": 0.8 },
//     { "time": 2.0, "type": "mouse", "phase": "down" | "move" | "up", "button": 0, "at": <point> },
//     { "time": 3.0, "type": "key", "key": "Escape", "phase": "down" | "up" | "press" },
//     { "frame": 10, ... }   (a frame number instead of a time)
//   ] }
//
// A <point> is { "screen": [x, y] } (pixels, origin lower-left), { "world": [x, y] }
// (through the main camera) or { "object": "Name" } (the centre on screen of the active
// object of that name, looked up when the event fires). A drag presses at the first
// point, moves along the polyline over `duration` seconds and lifts at the last point.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

class InputScript {
 public:
  bool LoadFile(const std::string& file);
  bool LoadJson(const nlohmann::json& json, const std::string& label);
  // Feeds every event due at `time` / `frame` (called once per frame before input is read).
  void Feed(double time, long frame);
  bool finished() const { return next_ >= events_.size() && drags_.empty(); }
  // Where a point lands on screen now.
  static bool Resolve(const nlohmann::json& point, Vec2& screen);

 private:
  struct Event {
    double time = -1;
    long frame = -1;
    nlohmann::json json;
  };
  struct Drag {
    int id = 0;
    double start = 0, duration = 0;
    std::vector<nlohmann::json> points;
    bool mouse = false;
  };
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
