#pragma once
// A small state machine of procedural clips, driven by named parameters.
//
// Parameters are flags by name. SetBool sets one; SetTrigger raises one until a transition
// whose condition names it as a trigger fires, which lowers it again (a raised trigger no
// transition wants stays raised); a parameter declared with kind "trigger" is lowered by
// any condition on it that fires its transition. A name can be used both ways — "Completed" may be fired
// as a trigger by one caller and cleared as a bool by another — because what consumes a
// flag is the condition, not the parameter.
//
// Each frame (Update, scaled time unless updateMode is UnscaledTime): the current state's
// clip advances, the clip's events whose time it passed fire (once per pass, so once per
// loop of a looping clip), then the first transition whose conditions hold is taken
// (transitions from "Any" first, in authored order, then those from the current state; an
// "Any" transition never re-enters the state that is already playing). Transitions are
// instant; the new state starts at time 0 and shows its first pose that same frame.
//
// Tracks and what they write:
// - position, scale, rotation: relative to the object's rest pose, so a scale track
//   1 → 1.2 → 1 pulses around whatever scale the object was authored with. position is an
//   offset added to the rest local position, scale multiplies the rest local scale
//   component-wise, rotation (degrees, a z angle or x, y, z) is applied after the rest
//   rotation.
// - color, alpha: multiply the rest colour of every Tintable component on the target
//   (images, texts, sprites ...); an alpha track multiplies the alpha alone.
// The rest value is what the property holds when the animator starts writing it: on the
// first frame after Awake, and again whenever a state takes it up after one that left it
// alone. When something else changes a value the animator is writing (code moves the
// object, sets an image's colour) between two animator frames, the new value becomes the
// rest value, so code and animation don't fight. Entering a state whose clip has no track
// for a value the previous state animated puts that value back to its rest value, as does
// disabling the animator.
//
// A track targets the animator's own object, or a descendant named by `path` ("Stars/Star1").
//
// Disabled and enabled again, the animator starts over in its default state (unless
// keepStateOnDisable); parameter values are kept.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/fields.h"

namespace engine {

enum class AnimProperty { Position, Scale, Rotation, Color, Alpha };
SCRIVLET_ENUM(AnimProperty, {"position", 0}, {"scale", 1}, {"rotation", 2}, {"color", 3},
              {"alpha", 4})

// Between two keys: straight (linear) or eased in and out (smooth).
enum class AnimInterpolation { Linear, Smooth };
SCRIVLET_ENUM(AnimInterpolation, {"linear", 0}, {"smooth", 1})

struct AnimKey {
  float time = 0;
  // scale: [s] (uniform), [x, y] or [x, y, z]; position: [x, y] or [x, y, z];
  // rotation: [z] or [x, y, z] degrees; color: [r, g, b] or [r, g, b, a]; alpha: [a].
  std::vector<float> value;
  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("value", value);
  }
};

struct AnimTrack {
  AnimProperty property = AnimProperty::Scale;
  std::string path;  // empty: the animator's object
  AnimInterpolation interpolation = AnimInterpolation::Linear;
  std::vector<AnimKey> keys;
  template <class V>
  void Fields(V& v) {
    v("property", property);
    v("path", path);
    v("interpolation", interpolation);
    v("keys", keys);
  }
};

struct AnimEvent {
  float time = 0;
  std::string name;
  Event handler;  // authored bindings, run when the clip passes `time`
  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("name", name);
    v("handler", handler);
  }
};

struct AnimClip {
  // Seconds; 0 or less: the time of the last key or event.
  float duration = 0;
  bool loop = false;
  // A looping clip's number of plays before it comes to rest on its last pose (0: it loops
  // for ever). Decorations stop this way, so that a screen at rest draws nothing new;
  // entering the state again starts the count over.
  int loops = 0;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;
  template <class V>
  void Fields(V& v) {
    v("duration", duration);
    v("loop", loop);
    v("loops", loops);
    v("tracks", tracks);
    v("events", events);
  }
};

struct AnimState {
  std::string name;
  AnimClip clip;
  float speed = 1;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("clip", clip);
    v("speed", speed);
  }
};

enum class AnimConditionKind { True, False, Trigger };
SCRIVLET_ENUM(AnimConditionKind, {"true", 0}, {"false", 1}, {"trigger", 2})

struct AnimCondition {
  std::string parameter;
  AnimConditionKind kind = AnimConditionKind::True;
  template <class V>
  void Fields(V& v) {
    v("parameter", parameter);
    v("kind", kind);
  }
};

struct AnimTransition {
  std::string from = "Any";  // a state name, or "Any"
  std::string to;
  std::vector<AnimCondition> conditions;
  // With an exit time the transition also waits for the clip to reach `exitTime` (a
  // fraction of its duration; a looping clip reaches it once per loop).
  bool hasExitTime = false;
  float exitTime = 1;
  template <class V>
  void Fields(V& v) {
    v("from", from);
    v("to", to);
    v("conditions", conditions);
    v("hasExitTime", hasExitTime);
    v("exitTime", exitTime);
  }
};

enum class AnimParameterKind { Bool, Trigger };
SCRIVLET_ENUM(AnimParameterKind, {"bool", 0}, {"trigger", 1})

// Declaring a parameter is optional (conditions declare theirs); it gives a start value.
struct AnimParameter {
  std::string name;
  AnimParameterKind kind = AnimParameterKind::Bool;
  bool value = false;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("kind", kind);
    v("value", value);
  }
};

enum class AnimUpdateMode { Normal, UnscaledTime };
SCRIVLET_ENUM(AnimUpdateMode, {"Normal", 0}, {"UnscaledTime", 1})

class Animator : public Component {
 public:
  // Configured fields.
  std::vector<AnimParameter> parameters;
  std::vector<AnimState> states;
  std::string defaultState;  // empty: the first state
  std::vector<AnimTransition> transitions;
  AnimUpdateMode updateMode = AnimUpdateMode::Normal;
  float speed = 1;
  bool keepStateOnDisable = false;

  // Raised with the event's name whenever a clip event fires (after its bindings).
  EventT<std::string> onClipEvent;

  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("parameters", parameters);
    v("states", states);
    v("defaultState", defaultState);
    v("transitions", transitions);
    v("updateMode", updateMode);
    v("speed", speed);
    v("keepStateOnDisable", keepStateOnDisable);
  }

  // Parameters. Names no state machine uses are logged once and kept.
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  // True once Awake has built the state machine, while the animator is active and enabled
  // (an animator on an inactive object plays nothing, so callers wait for this).
  bool isInitialized() const { return initialized_ && isActiveAndEnabled(); }

  // Jumps to a state (time 0) whatever the transitions say; false (logged) when unknown.
  bool Play(const std::string& state);
  // The current state's name (empty before Awake or without states).
  std::string currentState() const;
  bool IsInState(const std::string& state) const { return currentState() == state; }
  // Seconds into the current state, and the same as a fraction of its clip (grows past 1
  // while a looping clip repeats; 1 for a clip of no length).
  float stateTime() const { return time_; }
  float normalizedTime() const;

  // Takes the current placement and colours as the rest pose the tracks are relative to.
  void CaptureRestPose();
  // Rebuilds the state machine from the configured fields (after changing them in code)
  // and starts over in the default state. Awake does this.
  void Rebuild();

  // Advances by `dt` seconds at once (Update calls this with the frame time).
  void Step(float dt);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  // Handlers for authored bindings: "SetTrigger", "ResetTrigger", "SetBoolTrue",
  // "SetBoolFalse" (each takes the parameter name), "Play" (a state name).
  void SetBoolTrue(std::string name) { SetBool(name, true); }
  void SetBoolFalse(std::string name) { SetBool(name, false); }
  void SetTriggerByName(std::string name) { SetTrigger(name); }
  void ResetTriggerByName(std::string name) { ResetTrigger(name); }
  void PlayState(std::string state) { Play(state); }

 private:
  // A (target object, property group) the animator writes; tint covers color and alpha.
  enum class Channel { Position, Scale, Rotation, Tint };
  struct TintRest {
    Ref<Component> target;
    Color rest;
    Color written;
  };
  struct Binding {
    std::string path;
    Channel channel = Channel::Position;
    Vec3 rest{0};
    Quat restRotation{1, 0, 0, 0};
    Vec3 written{0};
    Quat writtenRotation{1, 0, 0, 0};
    bool hasWritten = false;
    // The target object, found again by path only when the hierarchy has changed.
    Ref<SceneObject> target;
    unsigned targetStructure = ~0u;
    std::vector<TintRest> tints;
  };
  struct CompiledKey {
    float time;
    Vec4 value;
  };
  struct CompiledTrack {
    int binding = -1;
    AnimProperty property;
    AnimInterpolation interpolation;
    std::vector<CompiledKey> keys;
  };
  struct CompiledState {
    float duration = 0;
    bool loop = false;
    int loops = 0;  // > 0: a looping clip that stops after that many plays
    std::vector<CompiledTrack> tracks;
  };

  void Compile();
  void Enter(int state);
  void FireEvents(int state, float from, float to, bool includeFrom);
  bool ConditionsHold(const AnimTransition& t) const;
  bool ExitReached(const AnimTransition& t, float prev, float now) const;
  void ApplyPose();
  SceneObject* Target(const std::string& path) const;
  SceneObject* Target(Binding& b) const;
  void Capture(Binding& b, SceneObject* target);
  void Release(Binding& b);
  void Touch(const std::string& name) const;
  int FindState(const std::string& name) const;

  bool initialized_ = false;
  int current_ = -1;
  float time_ = 0;
  bool fresh_ = true;  // the state was just entered: events at its time 0 are still due
  std::vector<CompiledState> compiled_;
  std::vector<Binding> bindings_;
  std::unordered_map<std::string, bool> values_;
  std::unordered_map<std::string, bool> triggers_;  // declared as trigger parameters
  mutable std::unordered_map<std::string, bool> known_;  // names the machine uses or was told
  bool wasDisabled_ = false;
};

}  // namespace engine
