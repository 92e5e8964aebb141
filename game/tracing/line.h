#pragma once
// A stroke drawn as a smoothed polyline with a colour gradient: while tracing in LINE mode,
// when a stroke completes, in the albums and in follow the line.
#include <vector>

#include "engine/render/renderers.h"
#include "engine/scene/component.h"
#include "game/core/bezier.h"

namespace scrivlet {

class Line : public engine::Component {
 public:
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Gradient color;
  float width = 1.0f;
  float offsetBetweenPoints = 6.0f;
  float pointZPosition = 0;
  int sortingOrder = 0;
  std::vector<engine::Vec3> points;
  std::vector<engine::Vec3> bezierDrawingPoints;

  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("width", width);
    v("offsetBetweenPoints", offsetBetweenPoints);
    v("pointZPosition", pointZPosition);
    v("sortingOrder", sortingOrder);
  }

  static Bezier& bezier();

  void Awake() override;
  void AddPoint(engine::Vec3 point);
  void SetWidth(float w);
  void SetColor(const engine::Gradient& g);
  void SetSortingOrder(int order);
  void BezierInterpolate(float smoothness);
  int GetPointsCount() const { return static_cast<int>(points.size()); }
  void Reset();
};

// Draws a finished line progressively, point by point, then signals.
class LineAnimation : public engine::Component {
 public:
  std::vector<engine::Vec3> points;
  bool animateLine = false;
  int currentPointIndex = 0;
  engine::Vec3 currentPoint{0}, targetPoint{0};
  engine::Ref<Line> line;
  float speed = 500;
  engine::Event* animationDoneEvent = nullptr;

  template <class V>
  void Fields(V& v) {
    v("speed", speed);
  }
  void Run(std::vector<engine::Vec3> pts, Line* l, engine::Event* doneEvent);
  void Update() override;
};

}  // namespace scrivlet
