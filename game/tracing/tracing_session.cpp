#include "game/tracing/tracing_session.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "game/core/audio_sources.h"
#include "game/core/shapes_manager.h"
#include "game/tracing/curve.h"
#include "game/tracing/fill_rules.h"
#include "game/tracing/game_manager.h"
#include "game/tracing/line.h"
#include "game/tracing/pencil.h"
#include "game/tracing/shape.h"
#include "game/tracing/tracing_path.h"

namespace scrivlet {

using namespace engine;

void TracingSession::MeasureHand() {
  if (Transform* hand = level_.hand.Get()) {
    cursorDefaultSize_ = hand->localScale();
    cursorClickSize_ = cursorDefaultSize_ / 1.2f;
  }
}

Vec3 TracingSession::GetCurrentPlatformClickPosition() const {
  Camera* cam = Camera::main();
  if (!cam) return Vec3(0);
  // The mouse position follows the first finger on touch screens, so one reading serves both.
  Vec3 w = cam->ScreenToWorldPoint(Input::mousePosition());
  return {w.x, w.y, 0};
}

void TracingSession::DrawHand(Vec3 p) {
  if (Transform* hand = level_.hand.Get()) hand->SetPosition({p.x, p.y, hand->position().z});
}
void TracingSession::ShowUserTouchHand() {
  if (Transform* hand = level_.hand.Get())
    if (auto* r = hand->gameObject()->GetComponent<SpriteRenderer>()) r->SetEnabled(true);
}
void TracingSession::HideUserTouchHand() {
  if (Transform* hand = level_.hand.Get())
    if (auto* r = hand->gameObject()->GetComponent<SpriteRenderer>()) r->SetEnabled(false);
}
void TracingSession::SetHandDefaultSize() {
  if (Transform* hand = level_.hand.Get()) hand->SetLocalScale(cursorDefaultSize_);
}
void TracingSession::SetHandClickSize() {
  if (Transform* hand = level_.hand.Get()) hand->SetLocalScale(cursorClickSize_);
}

void TracingSession::HandleInput() {
  clickPostion_ = GetCurrentPlatformClickPosition();
  DrawHand(clickPostion_);
  Shape* shape = level_.shape.Get();
  if (!shape || shape->completed) return;
  bool held = Input::GetMouseButton(0);
  bool down = Input::GetMouseButtonDown(0);
  if (!held) {
    if (Input::GetMouseButtonUp(0)) {
      if (level_.handSparkles) level_.handSparkles->emitting = false;
      HideUserTouchHand();
      StartAutoTracing(shape, 1.0f);
      ResetPath();
    }
    return;
  }
  hit2d_ = Physics2D::Raycast(Vec2(clickPostion_), Vec2(0));
  if (hit2d_) {
    if (level_.handSparkles) level_.handSparkles->emitting = true;
    if (hit2d_.CompareTag("Point")) {
      OnPointHitCollider(hit2d_);
      if (down) {
        DisableHandTracing();
        ShowUserTouchHand();
      }
    } else if (hit2d_.CompareTag("Collider") && down) {
      DisableHandTracing();
      ShowUserTouchHand();
    }
  }
  TracingPath* path = level_.selectedTracingPath.Get();
  if (!path || path->completed) return;
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  if (m && m->enableTracingLimit && !Physics2D::Raycast(Vec2(clickPostion_), Vec2(0))) {
    if (AudioSources::instance) AudioSources::instance->PlayWrongSFX();
    ResetPath();
    return;
  }
  TracePath();
}

void TracingSession::OnPointHitCollider(const RaycastHit2D& hit) {
  SceneObject* o = hit.gameObject();
  TracingPath* path = o ? o->GetComponentInParent<TracingPath>() : nullptr;
  level_.selectedTracingPath = Ref<TracingPath>(path);
  if (!path) return;
  path->DisableCurrentPoint();
  path->tracedPoints += 1;
  path->EnableCurrentPoint();
  if (!path->completed && level_.shape && level_.shape->IsCurrentPath(path)) {
    path->StopAllRoutines();  // a drain still running must not fight the new attempt
    if (path->fillImage) path->fillImage->color = level_.PencilColor();
  } else {
    ReleasePath();
    return;
  }
  if (path->curve) path->curve->Init();
  if (path->shape && !path->shape->enablePriorityOrder) level_.shape = path->shape;
}

void TracingSession::TracePath() {
  TracingPath* path = level_.selectedTracingPath.Get();
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  if (!path || !m) return;
  if (m->tracingMode == TracingMode::FILL) {
    switch (path->fillMethod) {
      case TracingPath::FillMethod::Point: PointFill(); break;
      case TracingPath::FillMethod::Linear: LinearFill(); break;
      case TracingPath::FillMethod::Radial: RadialFill(); break;
    }
  } else {
    DrawLine();
  }
  CheckPathComplete();
}

void TracingSession::RadialFill() {
  TracingPath* path = level_.selectedTracingPath.Get();
  if (!path || !path->curve || !path->fillImage) return;
  Camera* cam = Camera::main();
  if (cam) {
    Vec3 w = cam->ScreenToWorldPoint(Input::mousePosition());
    clickPostion_ = {w.x, w.y, w.z};
  }
  Image* img = path->fillImage.Get();
  fill_rules::ImageFill fill{static_cast<int>(img->fillMethod), img->fillOrigin, img->fillClockwise};
  auto step = fill_rules::Radial(Vec2(clickPostion_), Vec2(path->curve->centroid), fill, level_.quarterRestriction,
                                 targetQuarter_);
  direction_ = step.direction;
  angleOffset_ = step.angleOffset;
  clockWiseSign_ = step.clockWiseSign;
  angle_ = step.angle;
  fillAmount_ = step.fillAmount;
  img->SetFillAmount(fillAmount_);
}

void TracingSession::LinearFill() {
  TracingPath* path = level_.selectedTracingPath.Get();
  if (!path || !path->curve) return;
  Camera* cam = Camera::main();
  if (cam) clickPostion_ = cam->ScreenToWorldPoint(Input::mousePosition());
  clickPostion_.z = 0;
  Transform* first = path->curve->GetFirstPoint();
  Transform* last = path->curve->GetLastPoint();
  if (!first || !last) return;
  fillAmount_ = fill_rules::Linear(Vec2(clickPostion_), Vec2(first->position()), Vec2(last->position()), path->isReverse);
  path->SetFill(fillAmount_);
}

void TracingSession::PointFill() {
  fillAmount_ = fill_rules::Point();
  if (TracingPath* path = level_.selectedTracingPath.Get()) path->SetFill(1);
}

void TracingSession::DrawLine() {
  TracingPath* path = level_.selectedTracingPath.Get();
  Line* line = path ? path->line.Get() : nullptr;
  if (!line) return;
  if (level_.currentPencil) line->SetColor(level_.currentPencil->color);
  Vec3 p = line->transform()->InverseTransformPoint({clickPostion_.x, clickPostion_.y, 0});
  line->AddPoint(p);
  line->BezierInterpolate(0.3f);
}

void TracingSession::CheckPathComplete() {
  TracingPath* path = level_.selectedTracingPath.Get();
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  if (!path || !path->curve || !m) return;
  int n = path->curve->pointCount();
  bool complete = false;
  if (m->tracingMode == TracingMode::FILL) {
    complete = fill_rules::FillComplete(path->tracedPoints, n, fillAmount_, path->completeOffset);
  } else {
    Transform* end = path->isReverse ? path->curve->GetFirstPoint() : path->curve->GetLastPoint();
    complete = end && fill_rules::LineComplete(path->tracedPoints, n, Vec2(end->position()), Vec2(clickPostion_));
  }
  if (!complete) return;
  path->completed = true;
  if (m->tracingMode == TracingMode::FILL) path->AutoFill();
  path->AutoLineComplete(false, nullptr);
  path->OnComplete();
  ReleasePath();
  if (CheckShapeComplete()) level_.OnShapeComplete();
  else if (AudioSources::instance) AudioSources::instance->PlayCorrectSFX();
  if (Shape* shape = level_.shape.Get()) shape->ShowPathNumbers(shape->GetCurrentPathIndex());
}

bool TracingSession::CheckShapeComplete() const {
  Shape* shape = level_.shape.Get();
  if (!shape) return false;
  for (auto& p : shape->tracingPaths)
    if (p && !p->completed) return false;
  return true;
}

void TracingSession::ReleasePath() {
  level_.selectedTracingPath = nullptr;
  angle_ = angleOffset_ = fillAmount_ = 0;
  targetQuarter_ = 90;
}

void TracingSession::ResetPath() {
  if (TracingPath* p = level_.selectedTracingPath.Get()) p->Reset(true);
  ReleasePath();
}

void TracingSession::StartAutoTracing(Shape* item, float) {
  // The guiding hand comes with its own component; until then only the numbers of the
  // stroke to trace next light up.
  if (!item) return;
  DisableHandTracing();
  int i = item->GetCurrentPathIndex();
  if (i < 0 || i >= static_cast<int>(item->tracingPaths.size())) return;
  item->ShowPathNumbers(i);
}

void TracingSession::DisableHandTracing() {}

}  // namespace scrivlet
