#pragma once
// One stroke of a traceable item: its printed image that fills as the child traces, its
// guide curve (the checkpoints), its two number markers and an optional drawn line. It
// holds the stroke's attempt state; when a stroke is passed, filled or done is the
// session's decision.
#include <string>

#include "engine/render/graphic.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/fields.h"
#include "engine/scene/transform.h"

namespace scrivlet {

class Shape;
class Curve;
class Line;
class LineAnimation;
class DirectionCue;

class TracingPath : public engine::Component {
 public:
  enum class FillMethod { Radial = 0, Linear = 1, Point = 2 };

  engine::Ref<LineAnimation> lineAnimation;
  bool completed = false;
  bool isReverse = false;
  FillMethod fillMethod = FillMethod::Radial;
  float completeOffset = 0.85f;
  engine::Ref<engine::Transform> firstNumber;
  engine::Ref<engine::Transform> secondNumber;
  engine::Ref<Shape> shape;
  engine::Ref<Curve> curve;
  engine::Ref<engine::Image> fillImage;
  int tracedPoints = 0;
  engine::Ref<Line> line;
  int from = 0;
  int to = 0;
  engine::Ref<DirectionCue> directionCue;
  int originalFillOrigin = 0;
  bool originalFillClockwise = false;

  // The line template the album's preview strokes draw with, lent by the album screen
  // while it is open (the level's own template is GameManager.lineTemplate).
  static inline engine::Ref<engine::SceneObject> albumLineTemplate;

  template <class V>
  void Fields(V& v) {
    v("fillMethod", fillMethod);
    v("completeOffset", completeOffset);
    v("firstNumber", firstNumber);
    v("secondNumber", secondNumber);
  }

  void Awake() override;
  void Start() override;

  void CreateNewLine();
  void SetUpLineWidth();
  void SetNumbersStatus(bool status);
  void SetNumbersVisibility(bool visible);
  // Switches the checkpoint just touched off. On the first touch `pointer` (world space)
  // decides the direction: the end nearer to it is the start. Without a pointer the mouse
  // decides.
  void DisableCurrentPoint();
  void DisableCurrentPoint(engine::Vec2 pointer);
  void EnableCurrentPoint();
  void HandleReverseFillSettings();
  void ResetFillSettings();
  void AutoFill();
  void Reset(bool numberVisibility);
  // Starts the stroke over after an attempt that did not finish (the finger lifted or left
  // the stroke), so that a child sees it happen even with the sound off: what was traced
  // blinks and trembles for a moment, then drains away (a drawn line goes with it).
  void Abandon();
  // Ends a blink or drain at once and puts the stroke's pictures back in place: a new
  // attempt begins.
  void StopFeedback();
  bool abandoning() const { return abandoning_; }
  // Shows the blink `t` seconds in (kAbandonBlink seconds long); a negative `t` is rest.
  void PoseAbandon(float t);
  void ClearAbandon();
  static constexpr float kAbandonBlink = 0.42f;
  void ImmediateReleaseFill();
  void OnComplete() { SetNumbersVisibility(false); }
  void AutoLineComplete(bool animated, engine::Event* animationDoneEvent);

  float fillAmountValue() const;
  void SetFill(float amount);
  // False when the object name doesn't carry its two point numbers (Name-from-to).
  bool parsed() const { return parsed_; }

 private:
  // The state of a stroke that starts over, without the drain.
  void ResetAttempt(bool numberVisibility);
  // Stops a blink still showing (only that: the number markers' routines go on).
  void EndAbandon();

  bool parsed_ = false;
  bool abandoning_ = false;
  engine::RoutineHandle abandonRoutine_{};
  engine::Vec2 fillRest_{0, 0};
  engine::Color fillColor_{1, 1, 1, 1};
  engine::Vec3 lineRest_{0};
};

SCRIVLET_ENUM(TracingPath::FillMethod, {"Radial", 0}, {"Linear", 1}, {"Point", 2})

}  // namespace scrivlet
