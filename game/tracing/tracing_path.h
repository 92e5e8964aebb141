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
  void DisableCurrentPoint();
  void EnableCurrentPoint();
  void HandleReverseFillSettings();
  void ResetFillSettings();
  void AutoFill();
  void Reset(bool numberVisibility);
  void ImmediateReleaseFill();
  void OnComplete() { SetNumbersVisibility(false); }
  void AutoLineComplete(bool animated, engine::Event* animationDoneEvent);

  float fillAmountValue() const;
  void SetFill(float amount);
  // False when the object name doesn't carry its two point numbers (Name-from-to).
  bool parsed() const { return parsed_; }

 private:
  bool parsed_ = false;
};

SCRIVLET_ENUM(TracingPath::FillMethod, {"Radial", 0}, {"Linear", 1}, {"Point", 2})

}  // namespace scrivlet
