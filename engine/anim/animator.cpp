/*
 * Turns the authored states into compiled tracks and bindings, then plays one state at a time onto
 * the scene. Rebuild runs Compile, which fills compiled_ index for index with states; tracks point
 * into bindings_, which states share and which hold the rest value and the last value written.
 * Step advances time_, fires events, takes at most one transition through Enter and ends in
 * ApplyPose. Enter and OnDisable give values back through Release, and hasWritten tells whether a
 * binding's stored rest value is in force.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/interfaces.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

constexpr const char* kAny = "Any";
// Most crossings of one time counted in a single step (a tiny looping clip in a long frame
// would otherwise fire its events thousands of times).
constexpr int kMaxCrossings = 100;

// The tolerance is 1e-4 up to magnitude 1 and grows with a beyond that: at 1000 it is 0.1. Float
// rounding on a large coordinate is then not mistaken for an outside change.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(a)); }
bool Near(const Vec3& a, const Vec3& b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }
// q and -q are the same rotation, hence the absolute value. For unit quaternions the threshold
// allows a difference of roughly 0.16 degrees.
bool Near(const Quat& a, const Quat& b) { return std::fabs(glm::dot(a, b)) > 1.0f - 1e-6f; }
bool Near(const Color& a, const Color& b) {
  return Near(a.r, b.r) && Near(a.g, b.g) && Near(a.b, b.b) && Near(a.a, b.a);
}

// How many of the times x, x + d, x + 2d ... lie in (prev, now] — or [prev, now] when
// `includeFrom`. Without looping (or length) only x itself counts.
int Crossings(float x, float d, bool loop, float prev, float now, bool includeFrom) {
  if (!loop || d <= 0) return ((includeFrom ? x >= prev : x > prev) && x <= now) ? 1 : 0;
  // Stepping one float below prev turns the half-open span into one that includes prev itself.
  float from = includeFrom ? std::nextafter(prev, -1e30f) : prev;
  double hi = std::floor((static_cast<double>(now) - x) / d);
  // The floor of -1 keeps times before x from counting. With x = 0.5, d = 1, prev = 0.4 and now =
  // 2.6, hi is 2 and lo is -1, which gives 3 crossings: 0.5, 1.5 and 2.5.
  double lo = std::max(std::floor((static_cast<double>(from) - x) / d), -1.0);
  return static_cast<int>(std::clamp(hi - lo, 0.0, static_cast<double>(kMaxCrossings)));
}

// Omitted components get the value that changes nothing when ApplyPose combines them with the rest
// value: 0 for an added z, 1 for a multiplied z or alpha. A lone rotation number goes to z, and an
// alpha key is kept in x, where ApplyPose reads it. Any other count returns false and Compile
// skips the key.
bool KeyValue(AnimProperty p, const std::vector<float>& v, Vec4& out) {
  size_t n = v.size();
  switch (p) {
    case AnimProperty::Position:
      if (n == 2) out = {v[0], v[1], 0, 0};
      else if (n == 3) out = {v[0], v[1], v[2], 0};
      else return false;
      return true;
    case AnimProperty::Scale:
      if (n == 1) out = {v[0], v[0], v[0], 0};
      else if (n == 2) out = {v[0], v[1], 1, 0};
      else if (n == 3) out = {v[0], v[1], v[2], 0};
      else return false;
      return true;
    case AnimProperty::Rotation:
      if (n == 1) out = {0, 0, v[0], 0};
      else if (n == 3) out = {v[0], v[1], v[2], 0};
      else return false;
      return true;
    case AnimProperty::Color:
      if (n == 3) out = {v[0], v[1], v[2], 1};
      else if (n == 4) out = {v[0], v[1], v[2], v[3]};
      else return false;
      return true;
    case AnimProperty::Alpha:
      if (n != 1) return false;
      out = {v[0], 0, 0, 0};
      return true;
  }
  return false;
}

const char* Expected(AnimProperty p) {
  switch (p) {
    case AnimProperty::Position: return "[x, y] or [x, y, z]";
    case AnimProperty::Scale: return "[s], [x, y] or [x, y, z]";
    case AnimProperty::Rotation: return "[z] or [x, y, z] degrees";
    case AnimProperty::Color: return "[r, g, b] or [r, g, b, a]";
    case AnimProperty::Alpha: return "[a]";
  }
  return "";
}

// Tintable is an interface beside Component, so it is found by dynamic_cast. Components already
// being destroyed are left out.
std::vector<Tintable*> TintablesOf(SceneObject* o) {
  std::vector<Tintable*> out;
  if (!o) return out;
  for (auto& c : o->components())
    if (!c->IsDestroying())
      if (auto* t = dynamic_cast<Tintable*>(c.get())) out.push_back(t);
  return out;
}

}  // namespace

// ---------------------------------------------------------------- parameters

void Animator::Touch(const std::string& name) const {
  // Silent before the machine is built, since known_ isn't filled yet. Marking the name as known
  // is what limits the warning to one per name.
  if (!initialized_ || known_.count(name)) return;
  known_[name] = true;
  Log::Warning("Animator on " + this->name() + ": no parameter or condition uses \"" + name + "\"");
}

void Animator::SetBool(const std::string& name, bool value) {
  Touch(name);
  values_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = values_.find(name);
  return it != values_.end() && it->second;
}

void Animator::SetTrigger(const std::string& name) { SetBool(name, true); }
void Animator::ResetTrigger(const std::string& name) { SetBool(name, false); }

// ---------------------------------------------------------------- building

int Animator::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::Compile() {
  compiled_.clear();
  bindings_.clear();
  for (const AnimParameter& p : parameters) {
    known_[p.name] = true;
    if (p.kind == AnimParameterKind::Trigger) triggers_[p.name] = true;
    // try_emplace keeps a value that is already there, so a flag set before Awake, or held across
    // a Rebuild, wins over the declared start value.
    values_.try_emplace(p.name, p.value);
  }
  for (const AnimTransition& t : transitions)
    for (const AnimCondition& c : t.conditions) known_[c.parameter] = true;

  auto bindingFor = [&](const std::string& path, AnimProperty p) {
    Channel ch = p == AnimProperty::Position ? Channel::Position
                 : p == AnimProperty::Scale  ? Channel::Scale
                 : p == AnimProperty::Rotation ? Channel::Rotation
                                               : Channel::Tint;
    // States that animate the same path and channel share one binding and so one rest value. Color
    // and alpha both map to Tint. Tracks store the index, not a pointer, because bindings_ may
    // reallocate as it grows.
    for (size_t i = 0; i < bindings_.size(); ++i)
      if (bindings_[i].path == path && bindings_[i].channel == ch) return static_cast<int>(i);
    Binding b;
    b.path = path;
    b.channel = ch;
    bindings_.push_back(b);
    return static_cast<int>(bindings_.size()) - 1;
  };

  for (const AnimState& s : states) {
    CompiledState cs;
    cs.loop = s.clip.loop;
    cs.loops = std::max(0, s.clip.loops);
    float last = 0;
    for (const AnimTrack& t : s.clip.tracks) {
      CompiledTrack ct;
      ct.property = t.property;
      ct.interpolation = t.interpolation;
      for (const AnimKey& k : t.keys) {
        Vec4 v;
        if (!KeyValue(t.property, k.value, v)) {
          Log::Warning("Animator on " + name() + ", state \"" + s.name + "\": a " +
                       std::string(DumpValue(t.property).get<std::string>()) + " key needs " +
                       Expected(t.property) + "; key skipped");
          continue;
        }
        ct.keys.push_back({k.time, v});
        last = std::max(last, k.time);
      }
      // The sampler in ApplyPose reads the first and last key unchecked, so a track without usable
      // keys must not get through.
      if (ct.keys.empty()) continue;
      std::stable_sort(ct.keys.begin(), ct.keys.end(),
                       [](const CompiledKey& a, const CompiledKey& b) { return a.time < b.time; });
      // Only a warning: the binding is kept, and its target is looked up again once the hierarchy
      // changes, so a child added later is still animated.
      if (!t.path.empty() && !Target(t.path))
        Log::Warning("Animator on " + name() + ", state \"" + s.name + "\": no child \"" + t.path + "\"");
      ct.binding = bindingFor(t.path, t.property);
      cs.tracks.push_back(std::move(ct));
    }
    for (const AnimEvent& e : s.clip.events) last = std::max(last, e.time);
    cs.duration = s.clip.duration > 0 ? s.clip.duration : last;
    // Looping code divides by the duration and takes fmod with it, so a zero length must never
    // stay marked as looping.
    if (cs.loop && cs.duration <= 0) {
      Log::Warning("Animator on " + name() + ", state \"" + s.name + "\": a looping clip needs a length; it plays once");
      cs.loop = false;
    }
    compiled_.push_back(std::move(cs));
  }

  for (const AnimTransition& t : transitions) {
    if ((t.from != kAny && FindState(t.from) < 0) || FindState(t.to) < 0)
      Log::Warning("Animator on " + name() + ": transition " + t.from + " -> " + t.to +
                   " names an unknown state; it never fires");
    else if (t.conditions.empty() && !t.hasExitTime)
      Log::Warning("Animator on " + name() + ": transition " + t.from + " -> " + t.to +
                   " has neither conditions nor an exit time; it never fires");
  }
}

void Animator::Awake() { Rebuild(); }

void Animator::Rebuild() {
  // Must come before Compile, which clears the bindings and with them the rest values needed to
  // undo the current pose.
  for (Binding& b : bindings_) Release(b);
  Compile();
  int start = defaultState.empty() ? 0 : FindState(defaultState);
  if (start < 0) {
    Log::Warning("Animator on " + name() + ": no state \"" + defaultState + "\"; starting in the first");
    start = 0;
  }
  initialized_ = true;
  if (!states.empty()) Enter(start);
}

void Animator::OnEnable() {
  // On the first enable nothing has been disabled yet, and starting is Awake's job. Only a real
  // disable and enable pair restarts the machine here.
  if (!initialized_ || !wasDisabled_) return;
  wasDisabled_ = false;
  if (keepStateOnDisable || states.empty()) return;
  int start = defaultState.empty() ? 0 : std::max(FindState(defaultState), 0);
  Enter(start);
}

void Animator::OnDisable() {
  wasDisabled_ = true;
  if (keepStateOnDisable) return;
  for (Binding& b : bindings_) Release(b);
}

// ---------------------------------------------------------------- playing

std::string Animator::currentState() const {
  return current_ >= 0 && current_ < static_cast<int>(states.size()) ? states[static_cast<size_t>(current_)].name
                                                                     : std::string();
}

float Animator::normalizedTime() const {
  if (current_ < 0 || current_ >= static_cast<int>(compiled_.size())) return 0;
  float d = compiled_[static_cast<size_t>(current_)].duration;
  return d > 0 ? time_ / d : 1.0f;
}

bool Animator::Play(const std::string& state) {
  int i = FindState(state);
  if (i < 0 || !initialized_) {
    Log::Warning("Animator on " + name() + ": can't play \"" + state + "\"" +
                 (initialized_ ? ": no such state" : ": not initialised yet"));
    return false;
  }
  // Enter alone writes no new pose, so ApplyPose follows to show it at once. Events at time 0 wait
  // for the next Step, because fresh_ stays set until then.
  Enter(i);
  ApplyPose();
  return true;
}

void Animator::Enter(int state) {
  current_ = state;
  time_ = 0;
  fresh_ = true;
  const CompiledState& cs = compiled_[static_cast<size_t>(state)];
  // Bindings the new state also animates are not released: their rest value carries over, so the
  // new pose builds on the rest and not on the old state's last pose.
  for (size_t b = 0; b < bindings_.size(); ++b) {
    bool used = std::any_of(cs.tracks.begin(), cs.tracks.end(),
                            [&](const CompiledTrack& t) { return t.binding == static_cast<int>(b); });
    if (!used) Release(bindings_[b]);
  }
}

void Animator::Update() {
  Step(updateMode == AnimUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void Animator::Step(float dt) {
  if (!initialized_ || current_ < 0 || compiled_.empty()) return;
  int state = current_;
  const CompiledState& cs = compiled_[static_cast<size_t>(state)];
  float prev = time_;
  bool fresh = fresh_;
  // Cleared before the events run, so that if it is set again afterwards, a handler must have
  // called Enter.
  fresh_ = false;
  // A negative product counts as 0: a negative speed holds the clip still, it doesn't play it
  // backwards.
  time_ += std::max(0.0f, dt * speed * states[static_cast<size_t>(state)].speed);
  // Once time_ is held at the end, later steps have an empty span, so events there don't fire
  // again.
  if (!cs.loop) time_ = std::min(time_, cs.duration);
  else if (cs.loops > 0) time_ = std::min(time_, cs.duration * static_cast<float>(cs.loops));

  FireEvents(state, prev, time_, fresh);

  // Skipped when a handler changed the state. Testing fresh_ as well catches a handler that
  // re-entered the same state, which current_ alone can't show.
  if (current_ == state && !fresh_) {
    // Transitions from any state first, then the current state's own.
    for (int pass = 0; pass < 2; ++pass) {
      bool taken = false;
      for (const AnimTransition& t : transitions) {
        bool any = t.from == kAny;
        if (pass == 0 ? !any : (any || t.from != states[static_cast<size_t>(state)].name)) continue;
        int to = FindState(t.to);
        if (to < 0 || (any && to == state)) continue;
        if (t.conditions.empty() && !t.hasExitTime) continue;
        if (!ConditionsHold(t)) continue;
        if (t.hasExitTime && !ExitReached(t, prev, time_)) continue;
        // Flags are lowered only when the transition is taken, and before Enter, so one raised
        // trigger can't drive a second transition next frame.
        for (const AnimCondition& c : t.conditions)
          if (c.kind == AnimConditionKind::Trigger || triggers_.count(c.parameter)) values_[c.parameter] = false;
        Enter(to);
        taken = true;
        break;
      }
      if (taken) break;
    }
  }
  ApplyPose();
}

bool Animator::ConditionsHold(const AnimTransition& t) const {
  for (const AnimCondition& c : t.conditions) {
    bool v = GetBool(c.parameter);
    if (c.kind == AnimConditionKind::False ? v : !v) return false;
  }
  return true;
}

bool Animator::ExitReached(const AnimTransition& t, float prev, float now) const {
  const CompiledState& cs = compiled_[static_cast<size_t>(current_)];
  // With exitTime 0.5 and a duration of 2, x is 1. A looping clip reaches it at 1, 3, 5 and so on,
  // and conditions must hold in the very step that crosses it. A clip that doesn't loop passes
  // from x onward, but never for an exitTime above 1 when it has length, since time_ stops at the
  // duration.
  float x = std::max(0.0f, t.exitTime) * cs.duration;
  if (!cs.loop) return now >= x;
  return Crossings(x, cs.duration, true, prev, now, false) > 0;
}

void Animator::FireEvents(int state, float from, float to, bool includeFrom) {
  const AnimState& s = states[static_cast<size_t>(state)];
  const CompiledState& cs = compiled_[static_cast<size_t>(state)];
  // Copied: a handler may change the state machine while the events run.
  std::vector<AnimEvent> events = s.clip.events;
  std::stable_sort(events.begin(), events.end(), [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  if (events.empty()) return;
  // A looping clip fires loop by loop, in time order, over every loop the span touches.
  double k0 = 0, k1 = 0;
  if (cs.loop) {
    // k counts loops. With duration 1 and a step from 0.9 to 2.1, k runs from 0 to 2, and an event
    // at 0.5 is tried at 0.5, 1.5 and 2.5; only 1.5 lies in the span. The cap bounds the work of
    // one long step.
    k0 = std::floor(static_cast<double>(from) / cs.duration);
    k1 = std::min(std::floor(static_cast<double>(to) / cs.duration), k0 + kMaxCrossings - 1);
  }
  for (double k = k0; k <= k1; k += 1) {
    for (const AnimEvent& e : events) {
      float x = std::clamp(e.time, 0.0f, cs.duration);
      double at = k * cs.duration + x;
      // The start of the span is excluded because the previous step already covered it; only a
      // freshly entered state includes it, which lets events at time 0 fire.
      bool due = (at > from || (includeFrom && at == from)) && at <= to;
      if (!due) continue;
      e.handler.Invoke();
      onClipEvent.Invoke(e.name);
      if (current_ != state) return;  // a handler moved the machine on
    }
  }
}

// ---------------------------------------------------------------- writing

SceneObject* Animator::Target(Binding& b) const {
  // A failed lookup is cached too, until the structure counter moves. The Ref covers a target
  // destroyed in between.
  if (b.targetStructure != SceneChanges::Structure()) {
    b.target = Ref<SceneObject>(Target(b.path));
    b.targetStructure = SceneChanges::Structure();
  }
  return b.target.Get();
}

SceneObject* Animator::Target(const std::string& path) const {
  SceneObject* o = gameObject();
  if (!o || path.empty()) return o;
  return o->Find(path);
}

void Animator::Capture(Binding& b, SceneObject* target) {
  Transform* tr = target->transform();
  switch (b.channel) {
    case Channel::Position: b.rest = tr->localPosition(); break;
    case Channel::Scale: b.rest = tr->localScale(); break;
    case Channel::Rotation: b.restRotation = tr->localRotation(); break;
    case Channel::Tint:
      b.tints.clear();
      for (Tintable* t : TintablesOf(target))
        if (auto* c = dynamic_cast<Component*>(t)) b.tints.push_back({Ref<Component>(c), t->tint(), t->tint()});
      break;
  }
}

// Stops writing a binding: its rest value goes back unless someone else has changed it.
void Animator::Release(Binding& b) {
  // Clearing the flag makes the next write capture a new rest value, even when the target is gone
  // and nothing can be put back.
  if (!b.hasWritten) return;
  b.hasWritten = false;
  SceneObject* target = Target(b);
  if (!target) return;
  Transform* tr = target->transform();
  switch (b.channel) {
    case Channel::Position:
      if (Near(tr->localPosition(), b.written)) tr->SetLocalPosition(b.rest);
      break;
    case Channel::Scale:
      if (Near(tr->localScale(), b.written)) tr->SetLocalScale(b.rest);
      break;
    case Channel::Rotation:
      if (Near(tr->localRotation(), b.writtenRotation)) tr->SetLocalRotation(b.restRotation);
      break;
    case Channel::Tint:
      for (TintRest& r : b.tints)
        if (auto* t = dynamic_cast<Tintable*>(r.target.Get()))
          if (Near(t->tint(), r.written)) t->SetTint(r.rest);
      break;
  }
}

void Animator::ApplyPose() {
  if (current_ < 0 || current_ >= static_cast<int>(compiled_.size())) return;
  const CompiledState& cs = compiled_[static_cast<size_t>(current_)];
  // At exactly duration times loops, fmod would give 0 and show the first pose. With duration 2,
  // loops 3 and time 6, the min branch gives 2 instead, the last pose.
  const bool playedOut = cs.loop && cs.loops > 0 && time_ >= cs.duration * static_cast<float>(cs.loops);
  float s = cs.loop && !playedOut ? std::fmod(time_, cs.duration) : std::min(time_, cs.duration);

  auto sample = [s](const CompiledTrack& t) {
    const auto& k = t.keys;
    if (s <= k.front().time) return k.front().value;
    if (s >= k.back().time) return k.back().value;
    // The two returns above leave s strictly between the first and last key, so the search ends
    // inside the list with a.time < s <= b.time, and u lies above 0 and at most 1.
    size_t i = 1;
    while (i < k.size() && k[i].time < s) ++i;
    const CompiledKey& a = k[i - 1];
    const CompiledKey& b = k[i];
    float u = b.time > a.time ? (s - a.time) / (b.time - a.time) : 1.0f;
    // At u = 0.25 this gives 0.15625, so between values 1 and 1.2 the result is 1.03125, where
    // linear gives 1.05.
    if (t.interpolation == AnimInterpolation::Smooth) u = u * u * (3 - 2 * u);
    return a.value + (b.value - a.value) * u;
  };

  for (size_t bi = 0; bi < bindings_.size(); ++bi) {
    Binding& b = bindings_[bi];
    const CompiledTrack* main = nullptr;
    const CompiledTrack* alpha = nullptr;
    // If a state has two tracks for the same property and path, the later one wins. Outside the
    // Tint channel main is set whenever this point is passed, because only alpha tracks fill the
    // other pointer.
    for (const CompiledTrack& t : cs.tracks) {
      if (t.binding != static_cast<int>(bi)) continue;
      if (t.property == AnimProperty::Alpha) alpha = &t;
      else main = &t;
    }
    if (!main && !alpha) continue;
    SceneObject* target = Target(b);
    if (!target) continue;
    Transform* tr = target->transform();
    if (!b.hasWritten) Capture(b, target);
    switch (b.channel) {
      case Channel::Position: {
        // With rest x 10 and offset 2 the written x is 12. If code then moves the object to 20,
        // that no longer matches, so 20 becomes the rest and 22 is written.
        if (b.hasWritten && !Near(tr->localPosition(), b.written)) b.rest = tr->localPosition();
        b.written = b.rest + Vec3(sample(*main));
        // Unchanged values are not written: a transform set moves the change counters.
        if (tr->localPosition() != b.written) tr->SetLocalPosition(b.written);
        break;
      }
      case Channel::Scale: {
        if (b.hasWritten && !Near(tr->localScale(), b.written)) b.rest = tr->localScale();
        b.written = b.rest * Vec3(sample(*main));
        if (tr->localScale() != b.written) tr->SetLocalScale(b.written);
        break;
      }
      case Channel::Rotation: {
        if (b.hasWritten && !Near(tr->localRotation(), b.writtenRotation)) b.restRotation = tr->localRotation();
        // The track's rotation is the right-hand factor, so it turns about the object's axes as
        // the rest rotation left them.
        b.writtenRotation = b.restRotation * EulerDegrees(Vec3(sample(*main)));
        if (tr->localRotation() != b.writtenRotation) tr->SetLocalRotation(b.writtenRotation);
        break;
      }
      case Channel::Tint: {
        // A state with only an alpha track starts from all ones, leaving red, green and blue at
        // their rest values.
        Vec4 mul = main ? sample(*main) : Vec4(1);
        if (alpha) mul.w *= sample(*alpha).x;
        for (TintRest& r : b.tints) {
          auto* t = dynamic_cast<Tintable*>(r.target.Get());
          if (!t) continue;
          // Compared per component, so recolouring one image rebases that image alone.
          if (b.hasWritten && !Near(t->tint(), r.written)) r.rest = t->tint();
          r.written = r.rest * Color(mul.x, mul.y, mul.z, mul.w);
          if (!(t->tint() == r.written)) t->SetTint(r.written);
        }
        break;
      }
    }
    b.hasWritten = true;
  }
}

// Writes nothing itself. Clearing the flags also means a Release before the next pose leaves the
// current values in place.
void Animator::CaptureRestPose() {
  for (Binding& b : bindings_) {
    b.hasWritten = false;  // the next write takes the current values as rest
  }
}

}  // namespace engine
