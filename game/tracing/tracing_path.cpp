/*
 * Keeps one stroke's attempt: which checkpoint is due, which way the stroke runs, and what its
 * image, drawn line and number markers show. A touch goes through DisableCurrentPoint, then the
 * caller raises tracedPoints, then EnableCurrentPoint runs; both methods find their checkpoint
 * from that count, so the order must hold. Abandon, Reset and StopFeedback end or restart an
 * attempt, and their slow parts run as routines on this component. While abandoning_ is set the
 * image and the line may be out of place, and ClearAbandon puts them back from the values Abandon
 * saved.
 */
#include "game/tracing/tracing_path.h"

#include <charconv>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphic.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "game/core/common_util.h"
#include "game/core/shapes_manager.h"
#include "game/core/small_components.h"
#include "game/tracing/curve.h"
#include "game/tracing/direction_cue.h"
#include "game/tracing/fill_rules.h"
#include "game/tracing/game_manager.h"
#include "game/tracing/line.h"
#include "game/tracing/shape.h"

namespace scrivlet {

using namespace engine;

namespace {
// Accepts a number only when it takes up the whole text: "12" passes, "12a" and "" fail. After
// "12a" `out` already holds 12, so use it only when the result is true.
bool ParseInt(std::string_view s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The fill-up and drain sequences of a stroke image.
Routine FillUp(Ref<Image> image) {
  // The image is tested again after each wait because it can be destroyed in between. From 0.86
  // the fill takes about seven steps of 0.02 to reach 1.
  while (image && image->fillAmount() < 1) {
    image->SetFillAmount(image->fillAmount() + 0.02f);
    co_await Wait::Seconds(0.001f);
  }
}
Routine Drain(Ref<Image> image) {
  while (image && image->fillAmount() > 0) {
    image->SetFillAmount(image->fillAmount() - 0.02f);
    co_await Wait::Seconds(0.005f);
  }
}

// Blink, then drain: the look of an attempt that starts over.
Routine BlinkThenDrain(Ref<TracingPath> path) {
  for (float t = 0; t < TracingPath::kAbandonBlink; t += Time::deltaTime) {
    if (!path) co_return;
    path->PoseAbandon(t);
    co_await Wait::NextFrame();
  }
  if (!path) co_return;
  path->ClearAbandon();
  // From here on the drain holds only the image, so it no longer depends on the stroke.
  // abandoning_ is already false by now, so EndAbandon leaves this part running and only
  // StopFeedback cuts it short.
  Ref<Image> image = path->fillImage;
  while (image && image->fillAmount() > 0) {
    image->SetFillAmount(image->fillAmount() - 0.02f);
    co_await Wait::Seconds(0.005f);
  }
}

// Lights or dims both number markers. With `status` false, a marker turns transparent only in an
// item with priority order; in other items it stays fully visible, since any stroke may be next
// there.
Routine ShowNumbers(Ref<TracingPath> path, bool status) {
  co_await Wait::NextFrame();
  for (int k = 0; k < 2; ++k) {
    if (!path) co_return;
    Ref<Transform> marker = k == 0 ? path->firstNumber : path->secondNumber;
    if (!marker) continue;
    Ref<Animator> animator(marker->gameObject()->GetComponent<Animator>());
    if (animator) co_await Wait::Until([animator] { return !animator || animator->isInitialized(); });
    // Either one may have gone while the routine waited for the animator, so both are tested again
    // before use.
    if (!marker || !path) co_return;
    Image* image = marker->gameObject()->GetComponent<Image>();
    bool priority = path->shape && path->shape->enablePriorityOrder;
    if (status) {
      if (animator) animator->SetBool("Select", true);
      if (image) image->color = {1, 1, 1, 1};
    } else if (priority) {
      if (animator) animator->SetBool("Select", false);
      if (image) image->color = {1, 1, 1, 0};
    } else if (image) {
      image->color = {1, 1, 1, 1};
    }
  }
}
}  // namespace

void TracingPath::Awake() {
  LineAnimation* anim = GetComponent<LineAnimation>();
  if (!anim) anim = gameObject()->AddComponent<LineAnimation>();
  lineAnimation = Ref<LineAnimation>(anim);

  // Name-from-to: the two numbers key the stroke's stored colour.
  const std::string& n = gameObject()->name;
  // In "A-3-7" the dashes are at 1 and 3, which gives from 3 and to 7. A third dash ends the
  // second number, so "A-3-7-x" gives the same pair.
  size_t a = n.find('-');
  size_t b = a == std::string::npos ? a : n.find('-', a + 1);
  size_t c = b == std::string::npos ? b : n.find('-', b + 1);
  parsed_ = a != std::string::npos && b != std::string::npos &&
            ParseInt(std::string_view(n).substr(a + 1, b - a - 1), from) &&
            ParseInt(std::string_view(n).substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1), to);
  if (!parsed_) Log::Error("stroke " + n + " has no point numbers in its name (Name-from-to)");

  shape = Ref<Shape>(gameObject()->GetComponentInParent<Shape>());
  curve = Ref<Curve>(gameObject()->GetComponentInChildren<Curve>(true));
  directionCue = Ref<DirectionCue>(gameObject()->GetComponentInChildren<DirectionCue>(true));
  SceneObject* fillObject = CommonUtil::FindChildByTag(gameObject(), "Fill");
  fillImage = Ref<Image>(fillObject ? fillObject->GetComponent<Image>() : nullptr);
  if (fillImage) {
    // Saved before any attempt can reverse the fill; ResetFillSettings and
    // HandleReverseFillSettings both start from these two values.
    originalFillOrigin = fillImage->fillOrigin;
    originalFillClockwise = fillImage->fillClockwise;
    fillImage->SetFillAmount(0);
  }
  tracedPoints = 0;
  CreateNewLine();
}

void TracingPath::CreateNewLine() {
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  std::string scene = SceneManager::ActiveSceneName();
  bool lineMode = m && m->tracingMode == TracingMode::LINE;
  // In the level a stroke gets a line only in line mode; in the album the mode doesn't matter. Any
  // other scene finds no template and leaves `line` empty, which the other methods accept.
  if (!lineMode && scene == "Game") return;
  SceneObject* tmpl = nullptr;
  if (scene == "Game" && GameManager::instance) tmpl = GameManager::instance->lineTemplate.Get();
  else if (scene == "Album") tmpl = albumLineTemplate.Get();
  if (!tmpl) return;
  SceneObject* copy = Instantiate(tmpl, Vec3(0), Quat(1, 0, 0, 0));
  copy->SetParent(gameObject(), true);
  Vec3 lp = copy->transform()->localPosition();
  copy->transform()->SetLocalPosition({lp.x, lp.y, -500});
  copy->transform()->SetLocalScale({1, 1, 1});
  line = Ref<Line>(copy->GetComponent<Line>());
  SetUpLineWidth();
}

void TracingPath::SetUpLineWidth() {
  if (!line) return;
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  if (!m || !shape || !shape->content) return;
  // Uses the length of the whole scale vector, not one axis: a content scale of (1, 1, 1) gives
  // about 1.73 times GameShapeLineWidth.
  line->SetWidth(glm::length(shape->content->localScale()) * m->GameShapeLineWidth);
}

void TracingPath::Start() {
  GameManager* gm = GameManager::instance;
  if (SceneManager::ActiveSceneName() == "Game" && gm && gm->animateNumbersOnStart && curve) {
    for (int k = 0; k < 2; ++k) {
      Transform* marker = (k == 0 ? firstNumber : secondNumber).Get();
      Transform* target = k == 0 ? curve->GetFirstPoint() : curve->GetLastPoint();
      if (!marker || !target) continue;
      // Each marker starts at the world origin, keeping its depth, and glides from there to its
      // end of the curve.
      marker->SetPosition({0, 0, marker->position().z});
      auto* follow = marker->gameObject()->AddComponent<TransformFollow2D>();
      follow->target = Ref<Transform>(target);
      follow->targetMode = TargetMode::TRANSFORM;
      follow->speed = 6;
      follow->isRunning = true;
    }
  }
  // The direction cue and, above it, the markers draw above every stroke of the item.
  if (directionCue && gameObject()->parent()) {
    // Awake must have found the cue before this, because a search among the stroke's children no
    // longer meets it. The cue and markers are siblings of the stroke from now on, so switching
    // the stroke off doesn't hide them.
    directionCue->gameObject()->SetParent(gameObject()->parent(), true);
    directionCue->transform()->SetAsLastSibling();
  }
  for (auto& marker : {firstNumber, secondNumber}) {
    if (!marker || !gameObject()->parent()) continue;
    marker->gameObject()->SetParent(gameObject()->parent(), true);
    marker->SetAsLastSibling();
  }
}

void TracingPath::SetNumbersStatus(bool status) {
  if (!isActiveAndEnabled()) return;
  StartRoutine(ShowNumbers(Ref<TracingPath>(this), status));
}

void TracingPath::SetNumbersVisibility(bool visible) {
  if (firstNumber) firstNumber->gameObject()->SetActive(visible);
  // A point stroke shows one number, so its second marker stays off even when `visible` is true.
  if (secondNumber) secondNumber->gameObject()->SetActive(fillMethod == FillMethod::Point ? false : visible);
}

void TracingPath::DisableCurrentPoint() {
  Camera* cam = Camera::main();
  DisableCurrentPoint(Vec2(cam ? cam->ScreenToWorldPoint(Input::mousePosition()) : Vec3(0)));
}

// Must run before the caller raises tracedPoints: a count of 0 marks the first touch, the only
// moment the direction is chosen. Later touches keep isReverse and switch off just the checkpoint
// due.
void TracingPath::DisableCurrentPoint(Vec2 pointer) {
  if (!curve) return;
  int n = curve->pointCount();
  if (tracedPoints > 0) {
    int i = fill_rules::NextCheckpoint(tracedPoints, n, isReverse);
    if (i >= 0 && i < n) curve->SetPointActiveValue(false, i);
    return;
  }
  Transform* first = curve->GetFirstPoint();
  Transform* last = curve->GetLastPoint();
  if (first && last &&
      fill_rules::TouchStartsReverse(pointer, Vec2(first->position()), Vec2(last->position()), n)) {
    isReverse = true;
    HandleReverseFillSettings();
  } else {
    isReverse = false;
    ResetFillSettings();
  }
  // Both ends were open to the first touch, so both close now, whichever was met. The stroke's far
  // end opens again when its turn comes.
  curve->SetPointActiveValue(false, 0);
  if (n >= 2) curve->SetPointActiveValue(false, n - 1);
}

void TracingPath::EnableCurrentPoint() {
  if (!curve) return;
  int n = curve->pointCount();
  if (tracedPoints > 0) {
    int i = fill_rules::NextCheckpoint(tracedPoints, n, isReverse);
    if (i >= 0 && i < n) curve->SetPointActiveValue(true, i);
    return;
  }
  // With nothing traced yet, either end may be the start. A stroke of one point has only index 0
  // to open.
  curve->SetPointActiveValue(true, 0);
  if (n >= 2) curve->SetPointActiveValue(true, n - 1);
}

void TracingPath::HandleReverseFillSettings() {
  if (!fillImage) return;
  // Built from the saved origin and direction, not from the image's present ones, so a second call
  // gives the same result instead of turning the fill back.
  fill_rules::ImageFill original{static_cast<int>(fillImage->fillMethod), originalFillOrigin, originalFillClockwise};
  Vec2 centroid{0, 0}, lastPoint{0, 0};
  bool hasPoints = curve && curve->pointCount() > 0;
  if (hasPoints) {
    // Init comes before the centroid is read, so that the reversal works with the points where
    // they are now.
    curve->Init();
    centroid = Vec2(curve->centroid);
    lastPoint = Vec2(curve->GetLastPoint()->position());
  }
  fill_rules::ImageFill reversed = fill_rules::ReverseFill(static_cast<fill_rules::FillRule>(fillMethod), original,
                                                           centroid, lastPoint, hasPoints);
  fillImage->fillOrigin = reversed.origin;
  fillImage->fillClockwise = reversed.clockwise;
}

void TracingPath::ResetFillSettings() {
  if (!fillImage) return;
  fillImage->fillOrigin = originalFillOrigin;
  fillImage->fillClockwise = originalFillClockwise;
}

float TracingPath::fillAmountValue() const { return fillImage ? fillImage->fillAmount() : 0.0f; }
void TracingPath::SetFill(float amount) {
  if (fillImage) fillImage->SetFillAmount(amount);
}

void TracingPath::AutoFill() {
  if (!fillImage || Approximately(fillImage->fillAmount(), 1.0f)) return;
  StartRoutine(FillUp(fillImage));
}

void TracingPath::ResetAttempt(bool numberVisibility) {
  // The count goes to 0 before EnableCurrentPoint, which opens both ends only then. DisablePoints
  // first closes the checkpoint the last attempt was waiting for.
  tracedPoints = 0;
  isReverse = false;
  ResetFillSettings();
  if (curve) curve->DisablePoints();
  EnableCurrentPoint();
  SetNumbersVisibility(numberVisibility);
  completed = false;
  if (shape && !shape->enablePriorityOrder) SetNumbersStatus(true);
}

void TracingPath::Reset(bool numberVisibility) {
  // Ends a blink first, so that its routine can't go on moving the pictures or start a second
  // drain.
  EndAbandon();
  if (line) line->Reset();
  ResetAttempt(numberVisibility);
  if (isActiveAndEnabled()) StartRoutine(Drain(fillImage));
  else ImmediateReleaseFill();
}

void TracingPath::Abandon() {
  if (!isActiveAndEnabled()) return Reset(true);
  // Must come before the colour and positions are saved below. Otherwise a second call during a
  // blink would save the paled, shifted picture as the resting one.
  EndAbandon();
  ResetAttempt(true);
  // PoseAbandon does nothing without this flag, so it is set before the routine starts.
  abandoning_ = true;
  if (fillImage) {
    fillColor_ = fillImage->color;
    if (auto* rt = dynamic_cast<RectTransform*>(fillImage->transform())) fillRest_ = rt->anchoredPosition();
  }
  if (line) lineRest_ = line->transform()->localPosition();
  abandonRoutine_ = StartRoutine(BlinkThenDrain(Ref<TracingPath>(this)));
}

void TracingPath::PoseAbandon(float t) {
  if (!abandoning_) return;
  const bool rest = t < 0;
  // Three blinks, and a tremble that dies away: a small "no", not a punishment.
  const bool dim = !rest && static_cast<int>(t / (kAbandonBlink / 6)) % 2 == 0;
  // At t = 0.1 the blink is in its second slice of 0.07 s, so the colour is full. The fade is
  // about 0.76 and the shake about -0.45, which moves a picture 200 wide and high by about 4.5
  // units to the left.
  const float fade = rest ? 0 : 1 - t / kAbandonBlink;
  const float shake = rest ? 0 : std::sin(t * 2 * 3.14159265f * 9) * fade;
  if (Image* image = fillImage.Get()) {
    // Paled towards white: what was traced stays in sight while it blinks.
    const Color& c = fillColor_;
    const Color pale(c.r + (1 - c.r) * 0.7f, c.g + (1 - c.g) * 0.7f, c.b + (1 - c.b) * 0.7f, c.a);
    image->color = dim ? pale : c;
    if (auto* rt = dynamic_cast<RectTransform*>(image->transform())) {
      // A twentieth of the stroke's picture, at most a finger's breadth.
      const float amplitude = std::min(rt->sizeDelta().x, rt->sizeDelta().y) * 0.05f;
      rt->SetAnchoredPosition(fillRest_ + Vec2(shake * amplitude, 0));
    }
  }
  if (Line* l = line.Get()) {
    // Thinner rather than switched off, so that the line stays in sight while it blinks.
    if (l->lineRenderer) l->lineRenderer->SetWidthMultiplier(dim ? l->width * 0.45f : l->width);
    l->transform()->SetLocalPosition(lineRest_ + Vec3(shake * l->width * 0.3f, 0, 0));
  }
}

void TracingPath::ClearAbandon() {
  if (!abandoning_) return;
  // The flag must still be set here: with it cleared, PoseAbandon would return at once and leave
  // the stroke pale and off its place.
  PoseAbandon(-1);
  abandoning_ = false;
  if (line) line->Reset();
}

void TracingPath::EndAbandon() {
  if (!abandoning_) return;
  StopRoutine(abandonRoutine_);
  ClearAbandon();
}

void TracingPath::StopFeedback() {
  // This stops the number markers' routines as well, unlike EndAbandon. A blink cut off here
  // leaves its last pose behind, which ClearAbandon then undoes.
  StopAllRoutines();
  ClearAbandon();
}

void TracingPath::ImmediateReleaseFill() { SetFill(0); }

// Replaces what the finger drew with a smooth line through the stroke's checkpoints, moved into
// the line's own space.
void TracingPath::AutoLineComplete(bool animated, Event* animationDoneEvent) {
  Line* l = line.Get();
  if (!l || !curve) return;
  l->Reset();
  std::vector<Vec3> pts;
  for (auto& p : curve->points)
    if (p) pts.push_back(l->transform()->InverseTransformPoint(p->position()));
  // A single point makes no line, so it is entered twice.
  if (fillMethod == FillMethod::Point && pts.size() == 1) pts.push_back(pts[0]);
  if (animated) {
    // With fewer than two points nothing runs, and `animationDoneEvent` isn't passed on.
    if (pts.size() < 2) return;
    Line::bezier().Interpolate(pts, curve->smoothness);
    // Reads the points that Interpolate has just left in Line::bezier(), so keep the two calls
    // together.
    if (lineAnimation) lineAnimation->Run(Line::bezier().GetDrawingPoints2(), l, animationDoneEvent);
  } else {
    for (auto& p : pts) l->AddPoint(p);
    l->BezierInterpolate(curve->smoothness);
  }
}

}  // namespace scrivlet
