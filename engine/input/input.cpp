#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <set>

#include "engine/core/log.h"

namespace engine {

bool Input::multiTouchEnabled = true;
bool Input::touchSupported = false;

namespace {

enum class EventKind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseMove, MouseButton, Key, Text };

struct Event {
  EventKind kind;
  int id = 0;  // finger, button or key
  Vec2 position{0, 0};
  bool down = false;
  std::string text{};
};

struct TrackedTouch {
  int id;
  Vec2 position;
  Vec2 previous;  // position at the start of this frame
  TouchPhase phase;
  bool beganThisFrame;
};

// A button or key: held now, and whether it went down / up during this frame.
struct Edge {
  bool held = false;
  bool down = false;
  bool up = false;
};

// The finger the left mouse button drives on a device without a touchscreen.
constexpr int kMouseFinger = 0;

bool IsOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

struct State {
  std::vector<Event> queue;
  std::vector<TrackedTouch> tracked;  // every finger down, in the order they went down
  bool hasPrimary = false;
  int primary = 0;  // the first finger: the only one reported without multi-touch
  std::vector<Touch> reported;

  Vec2 mouse{0, 0};
  std::array<Edge, kMouseButtonCount> rawButtons{};
  std::array<bool, kMouseButtonCount> buttonHeld{};
  std::array<bool, kMouseButtonCount> buttonWasHeld{};
  std::array<Edge, static_cast<size_t>(Key::Count)> keys{};
  std::string text{};
};

State& S() {
  static State state;
  return state;
}

TrackedTouch* Find(int id) {
  for (TrackedTouch& t : S().tracked)
    if (t.id == id) return &t;
  return nullptr;
}

// Applies one change of a button or key. Returns false when it must wait for the next frame:
// a press after a release (or a release after a press) in the same frame would hide an edge.
bool ApplyEdge(Edge& e, bool down) {
  if (down) {
    if (e.held) return true;  // auto-repeat or a duplicate
    if (e.up) return false;
    e.held = e.down = true;
  } else {
    if (!e.held) return true;
    if (e.down) return false;
    e.held = false;
    e.up = true;
  }
  return true;
}

// Applies one touch event. Returns false when it must wait for the next frame so that a
// phase is not lost (an end in the frame the finger began, a new finger in the frame the
// previous one with that id, or the first finger, ended).
bool ApplyTouch(const Event& e) {
  State& s = S();
  TrackedTouch* t = Find(e.id);
  switch (e.kind) {
    case EventKind::TouchDown:
      if (t) {
        if (IsOver(t->phase)) return false;
        if (!t->beganThisFrame) t->phase = TouchPhase::Moved;  // a repeated down: treat as a move
        t->position = e.position;
        return true;
      }
      if (s.hasPrimary) {
        if (TrackedTouch* p = Find(s.primary); p && IsOver(p->phase)) return false;
      }
      s.tracked.push_back({e.id, e.position, e.position, TouchPhase::Began, true});
      if (!s.hasPrimary) {
        s.hasPrimary = true;
        s.primary = e.id;
      }
      return true;
    case EventKind::TouchMove:
      if (!t || IsOver(t->phase)) return true;  // a move of no known finger: nothing to do
      t->position = e.position;
      if (!t->beganThisFrame) t->phase = TouchPhase::Moved;
      return true;
    case EventKind::TouchUp:
    case EventKind::TouchCancel:
      if (!t || IsOver(t->phase)) return true;
      if (t->beganThisFrame) return false;
      if (e.kind == EventKind::TouchUp) t->position = e.position;
      t->phase = e.kind == EventKind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    default:
      return true;
  }
}

void Push(Event e) { S().queue.push_back(std::move(e)); }

}  // namespace

void Input::BeginFrame() {
  State& s = S();

  // Touches reported as ended last frame are gone now.
  std::erase_if(s.tracked, [](const TrackedTouch& t) { return IsOver(t.phase); });
  if (s.hasPrimary && !Find(s.primary)) s.hasPrimary = false;
  for (TrackedTouch& t : s.tracked) {
    t.previous = t.position;
    t.phase = TouchPhase::Stationary;
    t.beganThisFrame = false;
  }
  for (Edge& e : s.rawButtons) e.down = e.up = false;
  for (Edge& e : s.keys) e.down = e.up = false;
  s.text.clear();

  // Events that have to wait keep their order, and once one event of a finger, button or key
  // waits, every later event of that same finger, button or key waits behind it.
  std::vector<Event> events = std::move(s.queue);
  s.queue.clear();
  std::vector<Event> later;
  std::set<int> waitingFingers, waitingButtons, waitingKeys;

  auto touch = [&](const Event& e) {
    if (waitingFingers.count(e.id) || !ApplyTouch(e)) {
      waitingFingers.insert(e.id);
      later.push_back(e);
    }
  };
  auto mouseDrivesTouch = [&](EventKind kind) {
    Event derived{kind, kMouseFinger, s.mouse};
    touch(derived);
  };

  for (Event& e : events) {
    switch (e.kind) {
      case EventKind::TouchDown:
      case EventKind::TouchMove:
      case EventKind::TouchUp:
      case EventKind::TouchCancel:
        touch(e);
        break;
      case EventKind::MouseMove:
        s.mouse = e.position;
        if (!touchSupported && s.rawButtons[0].held) mouseDrivesTouch(EventKind::TouchMove);
        break;
      case EventKind::MouseButton:
        if (waitingButtons.count(e.id) || !ApplyEdge(s.rawButtons[e.id], e.down)) {
          waitingButtons.insert(e.id);
          later.push_back(std::move(e));
        } else if (e.id == 0 && !touchSupported) {
          mouseDrivesTouch(s.rawButtons[0].held ? EventKind::TouchDown : EventKind::TouchUp);
        }
        break;
      case EventKind::Key:
        if (waitingKeys.count(e.id) || !ApplyEdge(s.keys[e.id], e.down)) {
          waitingKeys.insert(e.id);
          later.push_back(std::move(e));
        }
        break;
      case EventKind::Text:
        s.text += e.text;
        break;
    }
  }
  s.queue = std::move(later);

  // Phases and deltas of this frame.
  for (TrackedTouch& t : s.tracked) {
    if (t.phase == TouchPhase::Moved && t.position == t.previous) t.phase = TouchPhase::Stationary;
  }
  s.reported.clear();
  for (const TrackedTouch& t : s.tracked) {
    if (!multiTouchEnabled && !(s.hasPrimary && t.id == s.primary)) continue;
    Vec2 delta = t.beganThisFrame ? Vec2{0, 0} : t.position - t.previous;
    s.reported.push_back({t.id, t.position, delta, t.phase});
  }

  // On a touch device the first finger is also the mouse.
  bool primaryHeld = false;
  if (touchSupported && s.hasPrimary) {
    if (const TrackedTouch* p = Find(s.primary)) {
      s.mouse = p->position;
      primaryHeld = !IsOver(p->phase);
    }
  }
  s.buttonWasHeld = s.buttonHeld;
  for (int b = 0; b < kMouseButtonCount; ++b) s.buttonHeld[b] = s.rawButtons[b].held;
  s.buttonHeld[0] = s.buttonHeld[0] || primaryHeld;
}

void Input::Reset() {
  S() = State{};
  multiTouchEnabled = true;
  touchSupported = false;
}

int Input::touchCount() { return static_cast<int>(S().reported.size()); }

Touch Input::GetTouch(int index) {
  const auto& r = S().reported;
  if (index < 0 || index >= static_cast<int>(r.size())) {
    Log::Error("Input::GetTouch(" + std::to_string(index) + "): there are " + std::to_string(r.size()) +
               " touches this frame");
    return Touch{};
  }
  return r[index];
}

const std::vector<Touch>& Input::touches() { return S().reported; }

Vec3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0.0f}; }

static bool ValidButton(int b) { return b >= 0 && b < kMouseButtonCount; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().buttonHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().buttonHeld[b] && !S().buttonWasHeld[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && !S().buttonHeld[b] && S().buttonWasHeld[b]; }

static const Edge* KeyEdge(Key k) {
  auto i = static_cast<size_t>(k);
  return k == Key::None || i >= S().keys.size() ? nullptr : &S().keys[i];
}
bool Input::GetKey(Key k) { auto* e = KeyEdge(k); return e && e->held; }
bool Input::GetKeyDown(Key k) { auto* e = KeyEdge(k); return e && e->down; }
bool Input::GetKeyUp(Key k) { auto* e = KeyEdge(k); return e && e->up; }

bool Input::anyKey() {
  const State& s = S();
  return std::any_of(s.keys.begin(), s.keys.end(), [](const Edge& e) { return e.held; }) ||
         std::any_of(s.buttonHeld.begin(), s.buttonHeld.end(), [](bool h) { return h; });
}
bool Input::anyKeyDown() {
  if (std::any_of(S().keys.begin(), S().keys.end(), [](const Edge& e) { return e.down; })) return true;
  for (int b = 0; b < kMouseButtonCount; ++b)
    if (GetMouseButtonDown(b)) return true;
  return false;
}

const std::string& Input::TextThisFrame() { return S().text; }

void Input::Feed::TouchDown(int fingerId, Vec2 position) { Push({EventKind::TouchDown, fingerId, position}); }
void Input::Feed::TouchMove(int fingerId, Vec2 position) { Push({EventKind::TouchMove, fingerId, position}); }
void Input::Feed::TouchUp(int fingerId, Vec2 position) { Push({EventKind::TouchUp, fingerId, position}); }
void Input::Feed::TouchCancel(int fingerId) { Push({EventKind::TouchCancel, fingerId}); }
void Input::Feed::MouseMove(Vec2 position) { Push({EventKind::MouseMove, 0, position}); }
void Input::Feed::MouseButton(int button, bool down) {
  if (!ValidButton(button)) return;  // buttons beyond the fifth are not tracked
  Push({EventKind::MouseButton, button, {0, 0}, down});
}
void Input::Feed::Key(engine::Key key, bool down) {
  if (key == engine::Key::None || key >= engine::Key::Count) return;
  Push({EventKind::Key, static_cast<int>(key), {0, 0}, down});
}
void Input::Feed::Text(std::string_view utf8) {
  if (utf8.empty()) return;
  Push({EventKind::Text, 0, {0, 0}, false, std::string(utf8)});
}

const char* ToString(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

}  // namespace engine
