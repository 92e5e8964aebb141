/*
 * Turns a JSON list of timed events into calls on the input feed, as if a person were touching,
 * clicking and typing. Loading checks each entry and keeps the good ones in file order; Feed then
 * runs once per frame, sends what is due and carries running drags forward. Points stay symbolic
 * until they are used, so a world point or a named object is placed by the camera and scene of
 * that frame. Parse errors travel through the JsonContext: its error count decides whether an
 * entry is kept, and its path tells where the entry stood.
 */
#include "engine/platform/input_script.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/json_read.h"
#include "engine/scene/scene.h"

namespace engine {

using nlohmann::json;

namespace {

constexpr const char* kPointForms = "a point: {\"screen\": [x, y]}, {\"world\": [x, y]}, {\"object\": \"Name\"} or [x, y]";

// The match is exact, including case. "Back" and "Escape" give the same key, and an unknown name
// gives nullopt for the caller to report.
std::optional<Key> KeyFromName(std::string_view n) {
  static const std::pair<const char*, Key> names[] = {
      {"Escape", Key::Escape}, {"Back", Key::Escape}, {"Left", Key::Left},     {"Right", Key::Right},
      {"Up", Key::Up},         {"Down", Key::Down},   {"Space", Key::Space},   {"Return", Key::Return},
      {"Backspace", Key::Backspace}};
  for (auto& [name, key] : names)
    if (n == name) return key;
  return std::nullopt;
}

// Two finite numbers, exactly.
std::optional<Vec2> ParsePair(const json& v, JsonContext& ctx) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
    ctx.Fail("[x, y]", v);
    return std::nullopt;
  }
  // ReadFloat reports trouble through the context and not through its result, so the count before
  // and after tells whether both numbers were good.
  const int errors = ctx.errors;
  Vec2 xy{ReadFloat(v, size_t{0}, 0, ctx), ReadFloat(v, size_t{1}, 0, ctx)};
  if (ctx.errors != errors) return std::nullopt;
  return xy;
}

// Accepts a bare pair, which keeps the default Screen space, or an object with exactly one member
// whose key picks the space. On nullopt the reason has already gone to ctx, so callers needn't
// report it again.
std::optional<InputScript::Point> ParsePoint(const json& v, JsonContext& ctx) {
  using Space = InputScript::Point::Space;
  InputScript::Point p;
  if (v.is_array()) {
    auto xy = ParsePair(v, ctx);
    if (!xy) return std::nullopt;
    p.xy = *xy;
    return p;
  }
  if (!v.is_object() || v.size() != 1) {
    ctx.Fail(kPointForms, v);
    return std::nullopt;
  }
  const std::string& key = v.begin().key();
  const json& value = v.begin().value();
  if (key != "screen" && key != "world" && key != "object") {
    ctx.Fail(kPointForms, v);
    return std::nullopt;
  }
  // The step keeps the key in the error path until the function returns, so a bad value is
  // reported at its own field.
  auto step = ctx.Enter(key);
  if (key == "object") {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
      ctx.Fail("the name of an object", value);
      return std::nullopt;
    }
    p.space = Space::Object;
    p.object = value.get<std::string>();
    return p;
  }
  auto xy = ParsePair(value, ctx);
  if (!xy) return std::nullopt;
  p.space = key == "screen" ? Space::Screen : Space::World;
  p.xy = *xy;
  return p;
}

}  // namespace

// Reads on after most errors, so one load reports several mistakes in the same event. Only the
// error count at the end decides whether the event is kept. An unknown type ends the parse early,
// because the fields to check depend on it.
std::optional<InputScript::Event> InputScript::ParseEvent(const json& e, JsonContext& ctx) {
  if (!ExpectObject(e, ctx)) return std::nullopt;
  const int errorsBefore = ctx.errors;
  Event ev;
  // Stored now because the context's path is gone by the time the event fires.
  ev.where = ctx.Where();

  // A frame number wins when both stamps are given, and the time is then not read. Time-stamped
  // events keep frame at -1, which is how Feed tells the two apart.
  if (e.contains("frame")) {
    int64_t frame = ReadInt64(e, "frame", -1, ctx);
    // The count check keeps a value that ReadInt64 has already rejected from being reported a
    // second time.
    if (frame < 0 && ctx.errors == errorsBefore) {
      auto step = ctx.Enter("frame");
      ctx.Fail("a frame number, 0 or more", e["frame"]);
    }
    ev.frame = static_cast<long>(frame);
  } else if (e.contains("time")) {
    ev.time = ReadDouble(e, "time", 0, ctx);
  } else {
    ctx.FailMissing("\"time\" (seconds) or \"frame\" (a frame number)");
  }

  static const std::pair<const char*, Kind> kinds[] = {
      {"touch", Kind::Touch}, {"mouse", Kind::Mouse}, {"key", Kind::Key}, {"text", Kind::Text}, {"drag", Kind::Drag}};
  const std::string type = ReadString(e, "type", "", ctx, JsonNeed::Required);
  auto kind = std::find_if(std::begin(kinds), std::end(kinds), [&](auto& k) { return type == k.first; });
  if (kind == std::end(kinds)) {
    if (!type.empty()) {
      auto step = ctx.Enter("type");
      ctx.Fail("touch, mouse, key, text or drag", e["type"]);
    }
    return std::nullopt;
  }
  ev.kind = kind->second;

  // The phases each type takes; a drag and text have none.
  using Phases = std::span<const std::pair<const char*, Phase>>;
  // Mouse events take the first three entries of this table, so "cancel" must stay last. The spans
  // below point into these static tables.
  static const std::pair<const char*, Phase> touchPhases[] = {
      {"down", Phase::Down}, {"move", Phase::Move}, {"up", Phase::Up}, {"cancel", Phase::Cancel}};
  static const std::pair<const char*, Phase> keyPhases[] = {
      {"down", Phase::Down}, {"up", Phase::Up}, {"press", Phase::Press}};
  const Phases phases = ev.kind == Kind::Touch   ? Phases(touchPhases)
                        : ev.kind == Kind::Mouse ? Phases(touchPhases).first(3)  // no cancel
                        : ev.kind == Kind::Key   ? Phases(keyPhases)
                                                 : Phases();
  if (!phases.empty()) {
    const std::string phase = ReadString(e, "phase", "", ctx, JsonNeed::Required);
    auto it = std::find_if(phases.begin(), phases.end(), [&](auto& p) { return phase == p.first; });
    if (it != phases.end()) {
      ev.phase = it->second;
    } else if (!phase.empty()) {
      std::string names;
      for (auto& p : phases) names += (names.empty() ? "" : ", ") + std::string(p.first);
      auto step = ctx.Enter("phase");
      ctx.Fail("one of " + names, e["phase"]);
    }
  }

  if (ev.kind == Kind::Touch || ev.kind == Kind::Drag) {
    ev.id = ReadInt(e, "id", 0, ctx);
    if (ev.id < 0) {
      auto step = ctx.Enter("id");
      ctx.Fail("a finger number, 0 or more", e["id"]);
    }
  }
  if (ev.kind == Kind::Mouse) {
    ev.id = ReadInt(e, "button", 0, ctx);
    if (ev.id < 0 || ev.id >= kMouseButtonCount) {
      auto step = ctx.Enter("button");
      ctx.Fail("a mouse button from 0 to 4", e["button"]);
    }
  }
  if (ev.kind == Kind::Touch || ev.kind == Kind::Mouse) {
    // An "at" is optional for lifting, cancelling and mouse buttons; Fire then uses the finger's
    // last place or leaves the mouse where it is.
    if (e.contains("at")) {
      auto step = ctx.Enter("at");
      ev.at = ParsePoint(e["at"], ctx);
    } else if (ev.phase == Phase::Move || (ev.kind == Kind::Touch && ev.phase == Phase::Down)) {
      ctx.FailMissing(std::string(kPointForms) + " as \"at\"");
    }
  }
  if (ev.kind == Kind::Key) {
    const std::string name = ReadString(e, "key", "", ctx, JsonNeed::Required);
    if (auto key = KeyFromName(name)) ev.key = *key;
    else if (!name.empty()) {
      auto step = ctx.Enter("key");
      ctx.Fail("a key: Escape, Back, Left, Right, Up, Down, Space, Return or Backspace", e["key"]);
    }
  }
  if (ev.kind == Kind::Text) ev.text = ReadString(e, "text", "", ctx, JsonNeed::Required);
  if (ev.kind == Kind::Drag) {
    ev.mouse = ReadBool(e, "mouse", false, ctx);
    ev.duration = ReadDouble(e, "duration", 0.5, ctx);
    if (ev.duration < 0) {
      auto step = ctx.Enter("duration");
      ctx.Fail("seconds, 0 or more", e["duration"]);
    }
    if (const json* points = ReadArray(e, "points", ctx, JsonNeed::Required)) {
      auto step = ctx.Enter("points");
      // Fire takes the first point without checking, so an empty list must not get through.
      if (points->empty()) ctx.Fail("a list of one point or more", *points);
      for (size_t i = 0; i < points->size(); ++i) {
        auto at = ctx.Enter(i);
        // A bad point is left out here, but its error drops the whole drag below; the loop goes on
        // only to report the other bad points too.
        if (auto p = ParsePoint((*points)[i], ctx)) ev.points.push_back(std::move(*p));
      }
    }
  }
  // The count runs over the whole script, so it is compared with its value at entry: an earlier
  // event's errors don't reject this one.
  if (ctx.errors != errorsBefore) return std::nullopt;
  return ev;
}

bool InputScript::LoadFile(const std::string& file) {
  json j;
  if (!ReadJsonFile(file, j)) return false;
  return LoadJson(j, file);
}

// Replaces any script loaded before. Returns true once a list is found, even if it is empty or
// each entry was skipped; false means there was no usable list.
bool InputScript::LoadJson(const json& j, const std::string& label) {
  label_ = label;
  events_.clear();
  drags_.clear();
  pendingKeyUps_.clear();
  next_ = 0;
  JsonContext ctx(label);
  if (!CheckJsonDepth(j, ctx)) return false;
  const json* list = &j;
  // Declared outside the branch so that "events" stays in the error path for the whole loop. A
  // bare list has no such step.
  std::optional<JsonContext::Step> inEvents;
  if (j.is_object()) {
    list = ReadArray(j, "events", ctx, JsonNeed::Required);
    if (!list) return false;
    inEvents.emplace(ctx, "events");
  } else if (!j.is_array()) {
    ctx.Fail("{\"events\": [...]} or a list of events", j);
    return false;
  }
  size_t skipped = 0;
  for (size_t i = 0; i < list->size(); ++i) {
    auto at = ctx.Enter(i);
    if (auto ev = ParseEvent((*list)[i], ctx)) events_.push_back(std::move(*ev));
    else ++skipped;
  }
  if (skipped) Log::Warning(label + ": " + std::to_string(skipped) + " of " + std::to_string(list->size()) +
                            " events skipped");
  return true;
}

// Screen points need no camera; the other two spaces fail without a main one. With a height of
// 720, a script point at y 100 becomes y 620.
bool InputScript::Resolve(const Point& p, Vec2& out) {
  if (p.space == Point::Space::Screen) {
    // Scripts count from the top-left, as screens and --print-positions do; the engine's
    // screen space has y up.
    out = {p.xy.x, static_cast<float>(Screen::height) - p.xy.y};
    return true;
  }
  Camera* cam = Camera::main();
  if (!cam) return false;
  if (p.space == Point::Space::World) {
    Vec3 s = cam->WorldToScreenPoint({p.xy.x, p.xy.y, 0});
    out = {s.x, s.y};
  } else {
    SceneObject* o = SceneManager::Find(p.object);
    if (!o) return false;
    Vec3 s = cam->ScreenCentreOf(o);
    out = {s.x, s.y};
  }
  // A degenerate camera (a zero-sized view) would send a finger to nowhere.
  return std::isfinite(out.x) && std::isfinite(out.y);
}

// The event is already marked as fired, so one whose point can't be placed is logged and not tried
// again.
void InputScript::Fire(const Event& ev, double now) {
  Vec2 at{0, 0};
  bool hasPoint = false;
  if (ev.at) {
    hasPoint = Resolve(*ev.at, at);
    if (!hasPoint)
      Log::Warning(ev.where + ": can't place the point" + (ev.at->object.empty() ? "" : " on " + ev.at->object) +
                   " now");
  }
  switch (ev.kind) {
    case Kind::Touch: {
      // Without a usable point the finger's last place stands in. An "up" therefore still lifts
      // the finger, while a "down" or "move" is fed only with a point of its own.
      if (!hasPoint) at = lastTouch_[ev.id];
      lastTouch_[ev.id] = at;
      if (ev.phase == Phase::Down && hasPoint) Input::Feed::TouchDown(ev.id, at);
      else if (ev.phase == Phase::Move && hasPoint) Input::Feed::TouchMove(ev.id, at);
      else if (ev.phase == Phase::Up) Input::Feed::TouchUp(ev.id, at);
      else if (ev.phase == Phase::Cancel) Input::Feed::TouchCancel(ev.id);
      break;
    }
    case Kind::Mouse:
      // The move goes first so that the button acts at the new place.
      if (hasPoint) Input::Feed::MouseMove(at);
      if (ev.phase == Phase::Down) Input::Feed::MouseButton(ev.id, true);
      else if (ev.phase == Phase::Up) Input::Feed::MouseButton(ev.id, false);
      break;
    case Kind::Key:
      if (ev.phase == Phase::Down || ev.phase == Phase::Press) Input::Feed::Key(ev.key, true);
      if (ev.phase == Phase::Up) Input::Feed::Key(ev.key, false);
      // The release waits for the next Feed, so the key is down for a frame instead of going down
      // and up within one.
      if (ev.phase == Phase::Press) pendingKeyUps_.push_back(ev.key);
      break;
    case Kind::Text:
      Input::Feed::Text(ev.text);
      break;
    case Kind::Drag: {
      Vec2 first;
      if (!Resolve(ev.points.front(), first)) {
        Log::Warning(ev.where + ": can't place the drag's first point now");
        return;
      }
      // The drag keeps its own copy of the unresolved points, which are resolved again in each
      // frame. With "mouse" set, button 0 is used and the id plays no part.
      Drag d{ev.id, now, ev.duration, ev.points, ev.mouse};
      if (d.mouse) {
        Input::Feed::MouseMove(first);
        Input::Feed::MouseButton(0, true);
      } else {
        Input::Feed::TouchDown(d.id, first);
      }
      drags_.push_back(std::move(d));
      break;
    }
  }
}

void InputScript::AdvanceDrag(Drag& d, double now, bool& done) {
  // A duration of zero counts as complete at once, which also avoids dividing by zero.
  double t = d.duration > 0 ? (now - d.start) / d.duration : 1.0;
  t = std::clamp(t, 0.0, 1.0);
  // Resolve every point now: an object the drag aims at may have moved.
  std::vector<Vec2> pts;
  for (auto& p : d.points) {
    Vec2 s;
    if (Resolve(p, s)) pts.push_back(s);
  }
  if (pts.empty()) {
    done = true;
    return;
  }
  // Progress is measured along the length of the line, so speed is even however the points are
  // spaced. For (0,0), (100,0), (100,100) at t = 0.75, want is 150 of 200: the first segment uses
  // up 100, and the remaining 50 of the second gives (100,50).
  float total = 0;
  for (size_t i = 1; i < pts.size(); ++i) total += glm::length(pts[i] - pts[i - 1]);
  float want = static_cast<float>(t) * total;
  // The last point is the fallback when no segment matches: a single point, points that coincide,
  // or rounding that leaves want just past the end.
  Vec2 at = pts.back();
  for (size_t i = 1; i < pts.size(); ++i) {
    float seg = glm::length(pts[i] - pts[i - 1]);
    if (want <= seg && seg > 0) {
      at = pts[i - 1] + (pts[i] - pts[i - 1]) * (want / seg);
      break;
    }
    want -= seg;
  }
  if (d.mouse) Input::Feed::MouseMove(at);
  else Input::Feed::TouchMove(d.id, at);
  // The clamp makes t exactly 1 at the end, so the move above reaches the last point before the
  // lift.
  if (t >= 1.0) {
    if (d.mouse) Input::Feed::MouseButton(0, false);
    else Input::Feed::TouchUp(d.id, at);
    done = true;
  }
}

// The order matters: held keys are released and running drags advanced before new events fire. A
// drag started in this call thus makes its first move in the next one, and even one of zero
// duration stays pressed between two calls.
void InputScript::Feed(double now, long frame) {
  for (Key k : pendingKeyUps_) Input::Feed::Key(k, false);
  pendingKeyUps_.clear();
  for (size_t i = 0; i < drags_.size();) {
    bool done = false;
    AdvanceDrag(drags_[i], now, done);
    if (done) drags_.erase(drags_.begin() + static_cast<long>(i));
    else ++i;
  }
  // Events fire in file order once due; frame- and time-stamped ones may be mixed.
  for (size_t i = next_; i < events_.size(); ++i) {
    Event& e = events_[i];
    // The small margin lets a clock summed from float steps that lands just short, such as
    // 0.4999995 for 0.5, still count as due.
    bool due = e.frame >= 0 ? frame >= e.frame : now + 1e-6 >= e.time;
    // An event can fire before an earlier entry that is due later, so each carries a flag. With
    // times 5 and 1, the second fires first and next_ stays at 0 until the first has fired too.
    if (!due || e.fired) continue;
    e.fired = true;
    Fire(e, now);
  }
  while (next_ < events_.size() && events_[next_].fired) ++next_;
}

}  // namespace engine
