#include "engine/platform/input_script.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"

namespace engine {

using nlohmann::json;

bool InputScript::LoadFile(const std::string& file) {
  std::ifstream in(file);
  if (!in) {
    Log::Error(file + ": the input script can't be read");
    return false;
  }
  try {
    return LoadJson(json::parse(in, nullptr, true, true), file);
  } catch (const std::exception& e) {
    Log::Error(file + ": not valid JSON: " + e.what());
    return false;
  }
}

bool InputScript::LoadJson(const json& j, const std::string& label) {
  label_ = label;
  events_.clear();
  drags_.clear();
  next_ = 0;
  const json* list = j.is_object() && j.contains("events") ? &j["events"] : &j;
  if (!list->is_array()) {
    Log::Error(label + ": expected {\"events\": [...]}");
    return false;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const json& e = (*list)[i];
    if (!e.is_object() || !e.contains("type") || (!e.contains("time") && !e.contains("frame"))) {
      Log::Error(label + ": events[" + std::to_string(i) + "]: expected {type, time or frame, ...}");
      continue;
    }
    Event ev;
    if (e.contains("time") && e["time"].is_number()) ev.time = e["time"].get<double>();
    if (e.contains("frame") && e["frame"].is_number_integer()) ev.frame = e["frame"].get<long>();
    ev.json = e;
    events_.push_back(std::move(ev));
  }
  return true;
}

bool InputScript::Resolve(const json& p, Vec2& out) {
  if (p.is_array() && p.size() == 2) {
    out = {p[0].get<float>(), p[1].get<float>()};
    return true;
  }
  if (!p.is_object()) return false;
  if (p.contains("screen")) {
    out = {p["screen"][0].get<float>(), p["screen"][1].get<float>()};
    return true;
  }
  Camera* cam = Camera::main();
  if (p.contains("world")) {
    if (!cam) return false;
    Vec3 s = cam->WorldToScreenPoint({p["world"][0].get<float>(), p["world"][1].get<float>(), 0});
    out = {s.x, s.y};
    return true;
  }
  if (p.contains("object") && p["object"].is_string()) {
    SceneObject* o = SceneManager::Find(p["object"].get<std::string>());
    if (!o || !cam) return false;
    Vec3 s = cam->ScreenCentreOf(o);
    out = {s.x, s.y};
    return true;
  }
  return false;
}

namespace {
std::optional<Key> KeyFromName(const std::string& n) {
  static const std::pair<const char*, Key> names[] = {
      {"Escape", Key::Escape}, {"Back", Key::Escape}, {"Left", Key::Left},     {"Right", Key::Right},
      {"Up", Key::Up},         {"Down", Key::Down},   {"Space", Key::Space},   {"Return", Key::Return},
      {"Backspace", Key::Backspace}};
  for (auto& [name, key] : names)
    if (n == name) return key;
  return std::nullopt;
}
bool PointOf(const json& e, const char* key, Vec2& out, const std::string& label) {
  if (!e.contains(key)) return false;
  if (InputScript::Resolve(e[key], out)) return true;
  Log::Warning(label + ": can't place the point " + e[key].dump());
  return false;
}
}  // namespace

void InputScript::Fire(const Event& ev, double now) {
  const json& e = ev.json;
  std::string type = e.value("type", "");
  std::string phase = e.value("phase", "");
  int id = e.value("id", 0);
  Vec2 at{0, 0};
  bool hasPoint = PointOf(e, "at", at, label_);
  if (type == "touch") {
    if (!hasPoint) at = lastTouch_[id];
    lastTouch_[id] = at;
    if (phase == "down" && hasPoint) Input::Feed::TouchDown(id, at);
    else if (phase == "move" && hasPoint) Input::Feed::TouchMove(id, at);
    else if (phase == "up") Input::Feed::TouchUp(id, at);
    else if (phase == "cancel") Input::Feed::TouchCancel(id);
  } else if (type == "mouse") {
    int button = e.value("button", 0);
    if (hasPoint) Input::Feed::MouseMove(at);
    if (phase == "down") Input::Feed::MouseButton(button, true);
    else if (phase == "up") Input::Feed::MouseButton(button, false);
  } else if (type == "key") {
    auto key = KeyFromName(e.value("key", ""));
    if (!key) {
      Log::Warning(label_ + ": unknown key " + e.value("key", ""));
      return;
    }
    if (phase == "down" || phase == "press") Input::Feed::Key(*key, true);
    if (phase == "up") Input::Feed::Key(*key, false);
    if (phase == "press") pendingKeyUps_.push_back(*key);
  } else if (type == "text") {
    Input::Feed::Text(e.value("text", ""));
  } else if (type == "drag") {
    Drag d;
    d.id = id;
    d.start = now;
    d.duration = std::max(0.0, e.value("duration", 0.5));
    d.mouse = e.value("mouse", false);
    if (e.contains("points") && e["points"].is_array())
      for (auto& p : e["points"]) d.points.push_back(p);
    if (d.points.empty()) {
      Log::Warning(label_ + ": a drag needs points");
      return;
    }
    Vec2 first;
    if (!Resolve(d.points.front(), first)) return;
    if (d.mouse) {
      Input::Feed::MouseMove(first);
      Input::Feed::MouseButton(0, true);
    } else {
      Input::Feed::TouchDown(d.id, first);
    }
    drags_.push_back(std::move(d));
  } else {
    Log::Warning(label_ + ": unknown event type " + type);
  }
}

void InputScript::AdvanceDrag(Drag& d, double now, bool& done) {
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
  float total = 0;
  for (size_t i = 1; i < pts.size(); ++i) total += glm::length(pts[i] - pts[i - 1]);
  float want = static_cast<float>(t) * total;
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
  if (t >= 1.0) {
    if (d.mouse) Input::Feed::MouseButton(0, false);
    else Input::Feed::TouchUp(d.id, at);
    done = true;
  }
}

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
    bool due = e.frame >= 0 ? frame >= e.frame : now + 1e-6 >= e.time;
    if (!due || e.json.is_null()) continue;
    Fire(e, now);
    e.json = nullptr;
  }
  while (next_ < events_.size() && events_[next_].json.is_null()) ++next_;
}

}  // namespace engine
