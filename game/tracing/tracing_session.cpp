/*
 * Turns the followed finger's movement into progress on one stroke, and finished strokes into a
 * finished item. HandleInput reads the finger once per frame and FollowFinger samples its way,
 * taking up a stroke or passing checkpoints. TracePath then applies the fill or line rule at the
 * frame's end point, and CheckPathComplete decides whether the stroke is done. The stroke in hand
 * is level_.selectedTracingPath; ReleasePath clears it together with the working values, so
 * methods that may release it read it afresh. A separate timer replays the direction cue once when
 * no finger has come for a while.
 */
#include "game/tracing/tracing_session.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "game/core/audio_sources.h"
#include "game/core/shapes_manager.h"
#include "game/tracing/curve.h"
#include "game/tracing/direction_cue.h"
#include "game/tracing/fill_rules.h"
#include "game/tracing/game_manager.h"
#include "game/tracing/line.h"
#include "game/tracing/pencil.h"
#include "game/tracing/shape.h"
#include "game/tracing/tracing_path.h"

namespace scrivlet {

using namespace engine;

// Call this while the hand has its authored scale: a scale of 1.2 gives a click size of 1.
// Measuring again at click size would take the smaller scale as the default.
void TracingSession::MeasureHand() {
  if (Transform* hand = level_.hand.Get()) {
    cursorDefaultSize_ = hand->localScale();
    cursorClickSize_ = cursorDefaultSize_ / 1.2f;
  }
}

Vec3 TracingSession::GetCurrentPlatformClickPosition() const { return clickPostion_; }

Vec3 TracingSession::ToWorld(Vec2 screen) {
  Camera* cam = Camera::main();
  // Without a camera every touch lands at the world origin.
  if (!cam) return Vec3(0);
  Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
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

namespace {

// The world radius of a stroke's checkpoints: the finger is followed in steps finer than
// that, so no checkpoint lies between two looks.
float CheckpointRadius(const TracingPath* path) {
  const Curve* curve = path ? path->curve.Get() : nullptr;
  // A radius of 0 tells FollowFinger that there is nothing to size its steps by, and it then takes
  // a single step.
  return curve ? curve->WorldPointRadius() : 0;
}

// The collider of the one checkpoint that may be passed next, counted in the stroke's direction.
// Null when all are passed, or when that point has gone or has no collider.
Collider2D* CheckpointCollider(TracingPath* path) {
  Curve* curve = path->curve.Get();
  const int n = curve ? curve->pointCount() : 0;
  if (path->tracedPoints >= n) return nullptr;
  const int i = fill_rules::NextCheckpoint(path->tracedPoints, n, path->isReverse);
  if (i < 0 || i >= n) return nullptr;
  Transform* point = curve->points[static_cast<size_t>(i)].Get();
  return point ? point->gameObject()->GetComponent<Collider2D>() : nullptr;
}

// Most looks along one frame's way: a finger flung across the screen is followed coarsely.
constexpr int kMostSamples = 200;

}  // namespace

void TracingSession::HandleInput() {
  const TracingFinger::Reading finger = finger_.Read();
  // Last frame's position must be kept before lastFinger_ is overwritten, since it is where this
  // frame's way begins.
  const Vec2 before = lastFinger_;
  clickPostion_ = ToWorld(finger.screen);
  lastFinger_ = Vec2(clickPostion_);
  DrawHand(clickPostion_);
  Shape* shape = level_.shape.Get();
  if (!shape || shape->completed) return;
  if (!finger.held) {
    if (finger.up) {
      if (level_.handSparkles) level_.handSparkles->emitting = false;
      HideUserTouchHand();
      // The second before the cue leaves room for the 0.42 s blink that ResetPath starts.
      StartAutoTracing(shape, 1.0f);
      ResetPath();
    } else if (!idleCued_ && Time::time >= idleAt_) {
      CueCurrentStroke(0);
      // Set after CueCurrentStroke, which clears it for a new countdown. In the other order the
      // reminder would come back again and again.
      idleCued_ = true;
    }
    return;
  }
  if (finger.down) StopCues();  // the way is under the finger now
  // A ray of no length tests just the point under the finger.
  hit2d_ = Physics2D::Raycast(Vec2(clickPostion_), Vec2(0));
  if (level_.handSparkles) level_.handSparkles->emitting = static_cast<bool>(hit2d_);
  if (finger.down && (hit2d_.CompareTag("Point") || hit2d_.CompareTag("Collider"))) {
    DisableHandTracing();
    ShowUserTouchHand();
  }
  // A new touch starts its way where it lands. From `before`, the jump since the last lift would
  // count as traced.
  FollowFinger(finger.down ? Vec2(clickPostion_) : before, Vec2(clickPostion_), finger.down);
}

void TracingSession::FollowFinger(Vec2 from, Vec2 to, bool down) {
  Shape* shape = level_.shape.Get();
  TracingPath* guide = level_.selectedTracingPath.Get();
  if (!guide && shape) {
    int i = shape->GetCurrentPathIndex();
    if (i >= 0) guide = shape->tracingPaths[static_cast<size_t>(i)].Get();
  }
  const float radius = CheckpointRadius(guide);
  const float length = glm::length(to - from);
  // With a radius of 0.4 and a way of 3.1, steps of at most 0.2 give 16 looks. One step is enough
  // for a new touch, whose way has no length.
  int steps = 1;
  if (!down && radius > 0) steps = std::clamp(static_cast<int>(std::ceil(length / (radius * 0.5f))), 1, kMostSamples);

  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  const bool limit = m && m->enableTracingLimit;
  // The last point of the way known to be on the stroke being traced.
  Vec2 lastOn = from;
  // Look 0 is last frame's end point and was tested then, so only a new touch takes it. A new
  // touch is looked at twice in the same place: first to take up a stroke, then to test it as a
  // traced one.
  for (int k = down ? 0 : 1; k <= steps; ++k) {
    const Vec2 p = from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps));
    TracingPath* path = level_.selectedTracingPath.Get();
    if (!path || path->completed) {
      // No stroke taken up yet: the finger takes one up where it meets a checkpoint.
      RaycastHit2D hit = Physics2D::Raycast(p, Vec2(0));
      if (hit.CompareTag("Point")) OnPointHitCollider(hit, p);
      lastOn = p;
      continue;
    }
    PassCheckpoints(path, p);
    if (!limit) continue;
    if (OnStroke(path, p)) {
      // A way that leaves the stroke and comes back within a checkpoint's width has only
      // cut a corner; a wider gap means the finger went somewhere else.
      if (glm::length(p - lastOn) > 2 * CheckpointRadius(path) + 1e-4f) return LeaveStroke();
      lastOn = p;
    }
  }
  TracingPath* path = level_.selectedTracingPath.Get();
  if (!path || path->completed) return;
  // A gap inside the frame may be forgiven, but the frame must end on the stroke. Returning here
  // matters, because LeaveStroke has already released the stroke that TracePath would work on.
  if (limit && !OnStroke(path, to)) return LeaveStroke();
  // Runs once per frame and not for each look, because the rules work from clickPostion_, the end
  // of the way.
  TracePath();
}

// Passes each checkpoint under `p` whose turn has come, so overlapping ones all count in a single
// look. One further along is ignored until those before it are passed. The guard ends the loop
// after as many rounds as there are points.
void TracingSession::PassCheckpoints(TracingPath* path, Vec2 p) {
  const int n = path->curve ? path->curve->pointCount() : 0;
  for (int guard = 0; guard < n; ++guard) {
    Collider2D* c = CheckpointCollider(path);
    if (!c || !c->OverlapPoint(p)) return;
    // Closes the checkpoint that tracedPoints names now; after the count goes up,
    // EnableCurrentPoint opens the following one.
    path->DisableCurrentPoint(p);
    path->tracedPoints += 1;
    path->EnableCurrentPoint();
  }
}

bool TracingSession::OnStroke(TracingPath* path, Vec2 p) {
  // Only the stroke's own colliders count: a finger that slides from the current stroke
  // onto another one (the right leg of A from the shared top) has left the stroke.
  if (ownCollidersOf_.Get() != path) {
    // The list is gathered once per stroke, as this runs for every look. Colliders added to the
    // same stroke later aren't noticed until another stroke has been asked about.
    ownCollidersOf_ = Ref<TracingPath>(path);
    ownColliders_.clear();
    for (Collider2D* c : path->gameObject()->GetComponentsInChildren<Collider2D>(true))
      ownColliders_.push_back(Ref<Collider2D>(c));
  }
  for (auto& c : ownColliders_)
    if (c && c->OverlapPoint(p)) return true;
  return false;
}

void TracingSession::LeaveStroke() {
  if (AudioSources::instance) AudioSources::instance->PlayWrongSFX();
  ResetPath();
  // The cue waits 0.62 s, so it starts after the blink. The finger may still be down, and can take
  // the stroke up again by meeting an open checkpoint.
  CueCurrentStroke(TracingPath::kAbandonBlink + 0.2f);
}

void TracingSession::OnPointHitCollider(const RaycastHit2D& hit) { OnPointHitCollider(hit, Vec2(clickPostion_)); }

void TracingSession::OnPointHitCollider(const RaycastHit2D& hit, Vec2 pointer) {
  SceneObject* o = hit.gameObject();
  TracingPath* path = o ? o->GetComponentInParent<TracingPath>() : nullptr;
  level_.selectedTracingPath = Ref<TracingPath>(path);
  if (!path) return;
  // The count is still 0 on a first touch, so this call also chooses the direction from where the
  // finger met the stroke.
  path->DisableCurrentPoint(pointer);
  path->tracedPoints += 1;
  path->EnableCurrentPoint();
  if (!path->completed && level_.shape && level_.shape->IsCurrentPath(path)) {
    path->StopFeedback();  // a blink or drain still running must not fight the new attempt
    // Must follow StopFeedback, which puts back the colour saved when the blink began and would
    // overwrite the pencil's.
    if (path->fillImage) path->fillImage->color = level_.PencilColor();
  } else {
    ReleasePath();
    return;
  }
  if (path->curve) path->curve->Init();
  // Without priority order the touched stroke's own item becomes the level's item, so the
  // completion checks and cues that follow are about that one.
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
  // Comes after the rule, since the check reads the fillAmount_ it has just set.
  CheckPathComplete();
}

void TracingSession::RadialFill() {
  TracingPath* path = level_.selectedTracingPath.Get();
  if (!path || !path->curve || !path->fillImage) return;
  Image* img = path->fillImage.Get();
  // Takes the origin and direction from the image as they are now, so a reversed stroke is
  // measured from its other end.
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
  clickPostion_.z = 0;
  Transform* first = path->curve->GetFirstPoint();
  Transform* last = path->curve->GetLastPoint();
  if (!first || !last) return;
  fillAmount_ = fill_rules::Linear(Vec2(clickPostion_), Vec2(first->position()), Vec2(last->position()), path->isReverse);
  path->SetFill(fillAmount_);
}

void TracingSession::PointFill() {
  // Set along with the image, because CheckPathComplete looks at this value and not at the
  // picture.
  fillAmount_ = fill_rules::Point();
  if (TracingPath* path = level_.selectedTracingPath.Get()) path->SetFill(1);
}

void TracingSession::DrawLine() {
  TracingPath* path = level_.selectedTracingPath.Get();
  Line* line = path ? path->line.Get() : nullptr;
  if (!line) return;
  if (level_.currentPencil) line->SetColor(level_.currentPencil->color);
  // The line keeps its points in its own space, so the finger's world position is converted first.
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
    // A stroke traced in reverse ends at its first point.
    Transform* end = path->isReverse ? path->curve->GetFirstPoint() : path->curve->GetLastPoint();
    complete = end && fill_rules::LineComplete(path->tracedPoints, n, Vec2(end->position()), Vec2(clickPostion_));
  }
  if (!complete) return;
  // Set before CheckShapeComplete, which would otherwise still find this stroke open and never
  // finish the item on its last one.
  path->completed = true;
  // The rule can accept a stroke before its image is full; this fills the rest.
  if (m->tracingMode == TracingMode::FILL) path->AutoFill();
  path->AutoLineComplete(false, nullptr);
  path->OnComplete();
  // Lets the stroke go before the level hears of the finished item. This also sets fillAmount()
  // back to 0.
  ReleasePath();
  if (CheckShapeComplete()) level_.OnShapeComplete();
  else if (AudioSources::instance) AudioSources::instance->PlayCorrectSFX();
  if (Shape* shape = level_.shape.Get()) shape->ShowPathNumbers(shape->GetCurrentPathIndex());
  CueCurrentStroke(0.4f);
}

bool TracingSession::CheckShapeComplete() const {
  Shape* shape = level_.shape.Get();
  if (!shape) return false;
  // Empty entries don't hold an item back, and an item with no strokes counts as complete.
  for (auto& p : shape->tracingPaths)
    if (p && !p->completed) return false;
  return true;
}

// Forgets the stroke without touching its own state, which suits a finished one. To start an
// unfinished stroke over, use ResetPath, which abandons it first.
void TracingSession::ReleasePath() {
  level_.selectedTracingPath = nullptr;
  angle_ = angleOffset_ = fillAmount_ = 0;
  // The radial rule carries this from frame to frame, so the next stroke must not inherit the last
  // one's quarter.
  targetQuarter_ = 90;
}

void TracingSession::ResetPath() {
  if (TracingPath* p = level_.selectedTracingPath.Get()) p->Abandon();
  ReleasePath();
}

void TracingSession::StartAutoTracing(Shape* item, float delay) {
  // The guiding hand comes with its own component; until then only the numbers of the
  // stroke to trace next light up.
  if (!item) return;
  DisableHandTracing();
  int i = item->GetCurrentPathIndex();
  if (i < 0 || i >= static_cast<int>(item->tracingPaths.size())) return;
  item->ShowPathNumbers(i);
  CueCurrentStroke(delay);
}

void TracingSession::CueCurrentStroke(float delay) {
  Shape* shape = level_.shape.Get();
  if (!shape) return;
  // A completed item has no current stroke: the loop then stops every cue, and no reminder is
  // planned.
  const int current = shape->completed ? -1 : shape->GetCurrentPathIndex();
  float length = 0;
  for (int i = 0; i < static_cast<int>(shape->tracingPaths.size()); ++i) {
    TracingPath* p = shape->tracingPaths[static_cast<size_t>(i)].Get();
    DirectionCue* cue = p ? p->directionCue.Get() : nullptr;
    if (!cue) continue;
    if (i == current) {
      cue->Play(delay);
      length = cue->duration();
    } else {
      cue->Stop();
    }
  }
  // The five idle seconds count from the end of the cue: a delay of 0.4 and a cue of 1.5 s make
  // the reminder due 6.9 s from now. A stroke without a cue adds no length.
  idleAt_ = Time::time + delay + length + kIdleSeconds;
  idleCued_ = current < 0;
}

void TracingSession::StopCues() {
  if (Shape* shape = level_.shape.Get())
    for (auto& p : shape->tracingPaths)
      if (p && p->directionCue) p->directionCue->Stop();
  // Cancels the reminder as well; the next CueCurrentStroke plans a new one.
  idleCued_ = true;
}

void TracingSession::DisableHandTracing() {}

}  // namespace scrivlet
