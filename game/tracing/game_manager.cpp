/*
 * Runs a tracing session for the selected catalogue item, from creating it to saving the result
 * and moving on. HandleInput turns the pointer into checkpoint hits; a hit selects a stroke,
 * TracePath fills or draws it, and CheckPathComplete closes it and, after the last stroke, the
 * whole item. The attempt in progress lives in selectedTracingPath together with the fill amount,
 * the angles and targetQuarter, and ReleasePath clears them all. Init has to run before input is
 * handled, and selectedShapeID must be set before CreateShape, which reads it.
 */
#include "game/tracing/game_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "game/core/common_util.h"
#include "game/core/data_manager.h"
#include "game/core/game_mode_manager.h"
#include "game/menus/audio_sources.h"
#include "game/menus/black_area.h"
#include "game/menus/dialog.h"
#include "game/menus/ui_events.h"
#include "game/rating/timer.h"
#include "game/rating/win_dialog.h"
#include "game/tracing/catalogues.h"
#include "game/tracing/compound_shape.h"
#include "game/tracing/curve.h"
#include "game/tracing/fill_rules.h"
#include "game/tracing/line.h"
#include "game/tracing/pencil.h"
#include "game/tracing/shape.h"
#include "game/tracing/tracing_path.h"

namespace scrivlet {

using namespace engine;

namespace {
constexpr float kAutoNextSeconds = 5.0f;  // real time: pausing the game clock doesn't delay it

Routine AutoNext(Ref<GameManager> gm) {
  co_await Wait::Realtime(kAutoNextSeconds);
  // The manager can be destroyed during the wait, for instance when the scene changes.
  if (!gm) co_return;
  // The same road as the next button.
  if (UIEvents::instance) {
    UIEvents::instance->NextClickEvent();
  } else {
    gm->StopAutoNext();
    gm->NextShape();
  }
}

// Reads the shared flag at every call, so a switch in ChangeTimedMode takes effect at once in all
// later checks.
bool Timed() { return !GameModeManager::tracingInfiniteMode; }

Color PencilColor(const Pencil* p) { return p ? CommonUtil::GradientToColor(&p->color) : Color(1, 1, 1, 1); }
}  // namespace

void GameManager::Awake() {
  // The first manager keeps the slot; a later one doesn't replace it, and OnDestroy clears the
  // slot only for the manager that holds it.
  if (!instance) instance = this;
}

void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameManager::Init() {
  // Both sizes come from the hand's present scale, so they must be taken before SetHandDefaultSize
  // or SetHandClickSize is used. A scale of 1.2 shrinks to 1.0 while pressed.
  if (hand) {
    cursorDefaultSize = hand->localScale();
    cursorClickSize = cursorDefaultSize / 1.2f;
  }
  SetTimedSettings();
  for (auto& b : backgroundImages) {
    // The first entry named after the selected catalogue sets the scenery. Without a cloud image
    // the clouds keep their sprites, but without a foreground image the foreground object is
    // switched off.
    if (b.name != ShapesManager::shapesManagerReference) continue;
    if (backgroundImage) backgroundImage->SetSprite(b.backgroundImage);
    if (b.cloudImage)
      for (auto& c : cloudImages)
        if (c) c->SetSprite(b.cloudImage);
    if (foregroundImage) {
      foregroundImage->gameObject()->SetActive(static_cast<bool>(b.foregroundImage));
      if (b.foregroundImage) foregroundImage->SetSprite(b.foregroundImage);
    }
    if (sideClouds) sideClouds->SetActive(b.cloudOrientation == BackgroundCloudOrientation::Side);
    if (downClouds) downClouds->SetActive(b.cloudOrientation == BackgroundCloudOrientation::Down);
    break;
  }
  if (handSparkles) handSparkles->emitting = false;
  // No catalogue has been selected, so there is no item to create; the session stays without a
  // shape.
  if (ShapesManager::shapesManagerReference.empty()) {
    Log::Error("You have to start the game from the <b>Main</b> scene");
    return;
  }
  if (currentPencil) currentPencil->EnableSelection();
  bool custom = ShapesManager::shapesManagerReference == "SShapesManager";
  if (cornerHome) cornerHome->SetActive(!custom);
  if (sideHome) sideHome->SetActive(custom);
  if (timedModeButton) timedModeButton->gameObject()->SetActive(!custom);
  if (winEffect) winEffect->SetActive(false);
  // The radial rule rejects any angle above this value, so a first stroke can only start within
  // its first quarter.
  targetQuarter = 90;
  SetShapeOrderColor();
  CreateShape();
}

// Shows or hides the timer panel and picks the button sprite, index 0 for timed and 1 for
// infinite. It stops the timer in infinite mode but doesn't restart it in timed mode: CreateShape
// and ResetShape do that.
void GameManager::SetTimedSettings() {
  if (timerPanel) timerPanel->gameObject()->SetActive(Timed());
  if (Timed()) {
    if (timedModeButton && !timedModeImages.empty()) timedModeButton->SetSprite(timedModeImages[0]);
  } else {
    if (Timer::instance) Timer::instance->Stop();
    if (timedModeButton && timedModeImages.size() > 1) timedModeButton->SetSprite(timedModeImages[1]);
  }
  if (changeGameModeText) changeGameModeText->SetText("Change to Time Modes and reset current level?");
}

void GameManager::ChangeTimedMode() {
  GameModeManager::tracingInfiniteMode = !GameModeManager::tracingInfiniteMode;
  DataManager::SaveTracingInfiniteStatus(GameModeManager::tracingInfiniteMode);
  SetTimedSettings();
  // Comes after the flag has changed, so the reset restarts the timer only if the new mode is
  // timed.
  ResetShape();
}

void GameManager::SetShapeOrderColor() {
  if (currentPencil && shapeOrder) shapeOrder->color = PencilColor(currentPencil.Get());
}

void GameManager::StopAutoNext() {
  // A zero id means that nothing is pending. Clearing the handle afterwards makes repeated calls
  // harmless.
  if (autoNext.id) StopRoutine(autoNext);
  autoNext = {};
}

void GameManager::CreateShape() {
  if (Timed() && Timer::instance) Timer::instance->Reset();
  // An advance still pending from the previous item would otherwise skip the new one after a few
  // seconds.
  StopAutoNext();
  if (winEffect) winEffect->SetActive(false);
  if (resetConfirmDialog) resetConfirmDialog->Hide(true);
  if (auto* black = SceneManager::FindObjectOfType<BlackArea>(true)) black->Hide();
  if (winDialog) winDialog->Hide();

  // The previous item goes at once, so lookups below find only the new one.
  if (auto* old = SceneManager::FindObjectOfType<CompoundShape>()) SceneObject::DestroyImmediate(old->gameObject());
  else if (auto* oldShape = SceneManager::FindObjectOfType<Shape>()) SceneObject::DestroyImmediate(oldShape->gameObject());

  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  ShapesManager::Shape* entry = m ? m->GetCurrentShape() : nullptr;
  if (sentenceparent) sentenceparent->gameObject()->SetActive(false);
  if (entry && entry->templateObject && shapeParent) {
    SceneObject* proto = entry->templateObject.Get();
    // Has to come before the copy is made, because the copy takes over what the template holds at
    // that moment.
    PrepareItemTemplate(proto);
    SceneObject* item = InstantiateAs(proto, proto->name, Vec3(0), Quat(1, 0, 0, 0), shapeParent->gameObject());
    // The copy is created at zero and then takes the template's own offset, now relative to
    // shapeParent.
    item->transform()->SetLocalPosition(proto->transform()->localPosition());
    // IDs count from zero, so ID 0 in a catalogue of 26 reads "1/26".
    if (shapeOrder)
      shapeOrder->SetText(std::to_string(ShapesManager::Shape::selectedShapeID + 1) + "/" +
                          std::to_string(m->shapes.size()));
  }
  compoundShape = nullptr;
  shape = Ref<Shape>(SceneManager::FindObjectOfType<Shape>());
  StartAutoTracing(shape.Get(), 0.5f);
  Spell();
  // Without a shape the session isn't marked as running, so Pause has no effect.
  if (!shape) return;
  if (shapePicture && entry) {
    shapePicture->SetSprite(entry->picture);
    shapePicture->SetEnabled(static_cast<bool>(entry->picture));
  }
  isRunning = true;
}

Vec3 GameManager::GetCurrentPlatformClickPosition() const {
  Camera* cam = Camera::main();
  if (!cam) return Vec3(0);
  // The mouse position follows the first finger on touch screens, so one reading serves both.
  Vec3 w = cam->ScreenToWorldPoint(Input::mousePosition());
  // Tracing happens in the z = 0 plane, so the camera's depth is dropped. Without a main camera
  // the result is the origin.
  return {w.x, w.y, 0};
}

void GameManager::DrawHand(Vec3 p) {
  if (!hand) return;
  // Keeps the hand's own z, so following the finger doesn't change its depth.
  hand->SetPosition({p.x, p.y, hand->position().z});
}
void GameManager::ShowUserTouchHand() {
  if (hand)
    if (auto* r = hand->gameObject()->GetComponent<SpriteRenderer>()) r->SetEnabled(true);
}
void GameManager::HideUserTouchHand() {
  if (hand)
    if (auto* r = hand->gameObject()->GetComponent<SpriteRenderer>()) r->SetEnabled(false);
}
void GameManager::SetHandDefaultSize() {
  if (hand) hand->SetLocalScale(cursorDefaultSize);
}
void GameManager::SetHandClickSize() {
  if (hand) hand->SetLocalScale(cursorClickSize);
}

// Handles one frame of pointer input. The hand follows the pointer even when there is no shape or
// it is finished; everything after that needs an unfinished one. While the button is held, a
// checkpoint under the finger is registered first and the selected stroke is traced afterwards, so
// the touch that selects a stroke also fills it in the same frame.
void GameManager::HandleInput() {
  clickPostion = GetCurrentPlatformClickPosition();
  DrawHand(clickPostion);
  if (!shape || shape->completed) return;
  bool held = Input::GetMouseButton(0);
  bool down = Input::GetMouseButtonDown(0);
  if (!held) {
    if (Input::GetMouseButtonUp(0)) {
      if (handSparkles) handSparkles->emitting = false;
      HideUserTouchHand();
      StartAutoTracing(shape.Get(), 1.0f);
      // Lifting the finger throws away an unfinished stroke. Finished ones are unaffected, since
      // CheckPathComplete has already released them.
      ResetPath();
    }
    return;
  }
  // A ray of zero length tests just the point under the finger.
  hit2d = Physics2D::Raycast(Vec2(clickPostion), Vec2(0));
  if (hit2d) {
    if (handSparkles) handSparkles->emitting = true;
    if (hit2d.CompareTag("Point")) {
      // Runs on every held frame, not only on the press, so sliding across a checkpoint collects
      // it.
      OnPointHitCollider(hit2d);
      if (down) {
        DisableHandTracing();
        ShowUserTouchHand();
      }
    } else if (hit2d.CompareTag("Collider") && down) {
      DisableHandTracing();
      ShowUserTouchHand();
    }
  }
  // Read again here because the hit above may have selected a stroke or released it.
  TracingPath* path = selectedTracingPath.Get();
  if (!path || path->completed) return;
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  // With the limit on, the finger must stay over some collider. Leaving them all plays the wrong
  // sound and drops the whole attempt.
  if (m && m->enableTracingLimit && !Physics2D::Raycast(Vec2(clickPostion), Vec2(0))) {
    if (AudioSources::instance) AudioSources::instance->PlayWrongSFX();
    ResetPath();
    return;
  }
  TracePath();
}

// Makes the touched checkpoint's stroke the selected one and counts the checkpoint. Tracing goes
// on only if the stroke is unfinished and the shape accepts it as the current one; otherwise it is
// released again and TracePath isn't reached.
void GameManager::OnPointHitCollider(const RaycastHit2D& hit) {
  SceneObject* o = hit.gameObject();
  TracingPath* path = o ? o->GetComponentInParent<TracingPath>() : nullptr;
  selectedTracingPath = Ref<TracingPath>(path);
  if (!path) return;
  path->DisableCurrentPoint();
  path->tracedPoints += 1;
  path->EnableCurrentPoint();
  if (!path->completed && shape && shape->IsCurrentPath(path)) {
    path->StopAllRoutines();  // a drain still running must not fight the new attempt
    // SaveShapesData later reads this colour back from the image, so the pencil in use at the last
    // checkpoint hit decides what is stored.
    if (path->fillImage) path->fillImage->color = PencilColor(currentPencil.Get());
  } else {
    ReleasePath();
    return;
  }
  // Supplies the centroid that RadialFill turns around. Later hits on the same curve return at
  // once.
  if (path->curve) path->curve->Init();
  // Where strokes may be traced in any order, the session follows the shape that owns the touched
  // stroke.
  if (path->shape && !path->shape->enablePriorityOrder) shape = path->shape;
}

void GameManager::TracePath() {
  TracingPath* path = selectedTracingPath.Get();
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
  // Must follow the fill or line step, since it judges the fillAmount and clickPostion which that
  // step has just left behind.
  CheckPathComplete();
}

void GameManager::RadialFill() {
  TracingPath* path = selectedTracingPath.Get();
  if (!path || !path->curve || !path->fillImage) return;
  Camera* cam = Camera::main();
  if (cam) {
    Vec3 w = cam->ScreenToWorldPoint(Input::mousePosition());
    clickPostion = {w.x, w.y, w.z};
  }
  Image* img = path->fillImage.Get();
  // Direction and origin come from the image as it is now, so a stroke whose image has been turned
  // for reverse tracing needs no check of isReverse here.
  fill_rules::ImageFill fill{static_cast<int>(img->fillMethod), img->fillOrigin, img->fillClockwise};
  // targetQuarter is passed by reference and carries the swept range from frame to frame. A
  // rejected step returns 0, so jumping ahead empties the stroke until the finger is back within
  // the range.
  auto step = fill_rules::Radial(Vec2(clickPostion), Vec2(path->curve->centroid), fill, quarterRestriction, targetQuarter);
  direction = step.direction;
  angleOffset = step.angleOffset;
  clockWiseSign = step.clockWiseSign;
  angle = step.angle;
  fillAmount = step.fillAmount;
  img->SetFillAmount(fillAmount);
}

void GameManager::LinearFill() {
  TracingPath* path = selectedTracingPath.Get();
  if (!path || !path->curve) return;
  Camera* cam = Camera::main();
  if (cam) clickPostion = cam->ScreenToWorldPoint(Input::mousePosition());
  clickPostion.z = 0;
  Transform* first = path->curve->GetFirstPoint();
  Transform* last = path->curve->GetLastPoint();
  if (!first || !last) return;
  // In reverse the two ends swap, so the fraction grows from the end where the finger started.
  fillAmount = fill_rules::Linear(Vec2(clickPostion), Vec2(first->position()), Vec2(last->position()), path->isReverse);
  path->SetFill(fillAmount);
}

void GameManager::PointFill() {
  fillAmount = fill_rules::Point();
  // The image is full at the first touch, but completion still waits until all checkpoints are
  // counted.
  if (TracingPath* path = selectedTracingPath.Get()) path->SetFill(1);
}

void GameManager::DrawLine() {
  TracingPath* path = selectedTracingPath.Get();
  Line* line = path ? path->line.Get() : nullptr;
  if (!line) return;
  if (currentPencil) line->SetColor(currentPencil->color);
  // The line keeps its points in its own local space, so the world position has to be converted
  // first.
  Vec3 p = line->transform()->InverseTransformPoint({clickPostion.x, clickPostion.y, 0});
  line->AddPoint(p);
  line->BezierInterpolate(0.3f);
}

void GameManager::CheckPathComplete() {
  TracingPath* path = selectedTracingPath.Get();
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  if (!path || !path->curve || !m) return;
  int n = path->curve->pointCount();
  bool complete = false;
  if (m->tracingMode == TracingMode::FILL) {
    // Both conditions count: with four checkpoints and an offset of 0.9, a fill of 0.95 isn't
    // enough while only three have been passed.
    complete = fill_rules::FillComplete(path->tracedPoints, n, fillAmount, path->completeOffset);
  } else {
    Transform* end = path->isReverse ? path->curve->GetFirstPoint() : path->curve->GetLastPoint();
    complete = end && fill_rules::LineComplete(path->tracedPoints, n, Vec2(end->position()), Vec2(clickPostion));
  }
  if (!complete) return;
  // Set before CheckShapeComplete, which reads this flag on every stroke.
  path->completed = true;
  if (m->tracingMode == TracingMode::FILL) path->AutoFill();
  path->AutoLineComplete(false, nullptr);
  path->OnComplete();
  // Dropping the selection keeps the finished stroke from being reset when the finger lifts.
  ReleasePath();
  if (CheckShapeComplete()) OnShapeComplete();
  else if (AudioSources::instance) AudioSources::instance->PlayCorrectSFX();
  if (shape) shape->ShowPathNumbers(shape->GetCurrentPathIndex());
}

// Missing strokes are ignored, so a shape with an empty list counts as complete.
bool GameManager::CheckShapeComplete() const {
  if (!shape) return false;
  for (auto& p : shape->tracingPaths)
    if (p && !p->completed) return false;
  return true;
}

void GameManager::OnShapeComplete() {
  Shape* item = shape.Get();
  if (!item) return;
  // From here on HandleInput only moves the hand, until ResetShape clears the flag or CreateShape
  // brings in another item.
  item->completed = true;
  std::vector<Shape*> finished{item};
  if (handSparkles) handSparkles->emitting = false;
  SaveShapesData(finished);
  DisableHandTracing();
  HideUserTouchHand();
  for (Shape* s : finished) {
    if (hideShapeImageOnComplete && s->content)
      if (auto* img = s->content->gameObject()->GetComponent<Image>()) img->SetEnabled(false);
    if (s->animator) s->animator->SetTrigger("Completed");
  }
  if (Timed() && Timer::instance) Timer::instance->Stop();
  if (auto* black = SceneManager::FindObjectOfType<BlackArea>(true)) black->Show();
  if (winDialog) winDialog->Show();
  if (winEffect) winEffect->SetActive(true);
  if (AudioSources::instance) AudioSources::instance->PlayCompletedSFX();
  Spell();
  Log::Info("Skipped Ads");
  // Cancels an older countdown first, so no more than one advance is pending.
  StopAutoNext();
  autoNext = StartRoutine(AutoNext(Ref<GameManager>(this)));
}

void GameManager::SaveShapesData(const std::vector<Shape*>& items) {
  if (items.empty()) return;
  DataManager::Batch oneCommit;  // stars, unlock and colours reach the file together or not at all
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  if (!m) return;
  int id = ShapesManager::Shape::selectedShapeID;
  ShapesManager::Shape* entry = m->GetCurrentShape();
  if (!entry) return;
  if (Timed()) {
    StarsNumber stars = Progress::instance ? Progress::instance->starsNumber : StarsNumber::ONE;
    StarsNumber old = entry->starsNumber;
    // A first finish is stored whatever its stars; later ones must beat the old result.
    if (old == StarsNumber::ZERO || static_cast<int>(stars) > static_cast<int>(old)) {
      DataManager::SaveShapeStars(id, stars, m->shapePrefix);
      // Adds only the gain, so going from 1 star to 3 raises the total by 2 and replays aren't
      // counted twice.
      m->collectedStars += static_cast<int>(stars) - static_cast<int>(old);
      entry->starsNumber = stars;
    } else {
      return;  // not better than what the child already has: nothing changes
    }
  }
  // The last item has nothing after it to unlock. Infinite mode skips the stars above but still
  // unlocks and saves colours.
  if (id + 1 < static_cast<int>(m->shapes.size())) {
    DataManager::SaveShapeLockedStatus(id + 1, false, m->shapePrefix);
    m->shapes[static_cast<size_t>(id) + 1].isLocked = false;
  }
  for (Shape* s : items) {
    int compound = -1;
    for (auto& p : s->tracingPaths) {
      TracingPath* path = p.Get();
      if (!path) continue;
      // Stays white when the stroke has no fill image or line to take a colour from.
      Color c{1, 1, 1, 1};
      if (m->tracingMode == TracingMode::FILL) {
        if (path->fillImage) c = path->fillImage->color;
      } else if (path->line) {
        c = CommonUtil::GradientToColor(&path->line->color);
      }
      DataManager::SaveShapePathColor(id, compound, path->from, path->to, c, m->shapePrefix);
    }
  }
}

void GameManager::ReleasePath() {
  selectedTracingPath = nullptr;
  angle = angleOffset = fillAmount = 0;
  // Back to the first quarter, since the next attempt starts a new sweep.
  targetQuarter = 90;
}

void GameManager::ResetPath() {
  // Must come before ReleasePath, which forgets the stroke to be reset.
  if (TracingPath* p = selectedTracingPath.Get()) p->Reset(true);
  ReleasePath();
}

void GameManager::ResetShape() {
  StopAutoNext();
  if (winEffect) winEffect->SetActive(false);
  if (auto* black = SceneManager::FindObjectOfType<BlackArea>(true)) black->Hide();
  if (winDialog) winDialog->Hide();
  DisableHandTracing();
  if (Shape* s = shape.Get()) {
    s->completed = false;
    if (s->content)
      if (auto* img = s->content->gameObject()->GetComponent<Image>()) img->SetEnabled(true);
    if (s->animator) s->animator->SetBool("Completed", false);
    // Includes inactive children and finished strokes. It has to precede StartAutoTracing, which
    // asks the shape for its current stroke and would otherwise see the old progress.
    for (TracingPath* p : s->gameObject()->GetComponentsInChildren<TracingPath>(true)) p->Reset(true);
    StartAutoTracing(s, 2.0f);
  }
  ReleasePath();
  Spell();
  if (Timed() && Timer::instance) Timer::instance->Reset();
}

void GameManager::NextShape() {
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  if (!m) return;
  if (ShapesManager::shapesManagerReference == "SShapesManager") {
    Log::Info("Triggered for Custom Trace");
    return;
  }
  int id = ShapesManager::Shape::selectedShapeID;
  int n = static_cast<int>(m->shapes.size());
  // The range is tested first, so the lock is only looked up for an item that exists. With 26
  // items, ID 24 moves on to 25, and ID 25 leads to the album instead. testMode opens locked
  // items.
  if (id >= 0 && id < n - 1 && (!DataManager::IsShapeLocked(id + 1, m->shapePrefix) || m->testMode)) {
    ShapesManager::Shape::selectedShapeID = id + 1;
    CreateShape();
  } else if (id == n - 1) {
    if (UIEvents::instance) UIEvents::instance->LoadAlbumScene();
    else if (SceneManager::SceneExists("Album")) SceneManager::LoadScene("Album");
  } else if (AudioSources::instance) {
    AudioSources::instance->PlayLockedSFX();
  }
}

void GameManager::PreviousShape() {
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  int id = ShapesManager::Shape::selectedShapeID;
  // Unlike NextShape this checks no lock; at the first item it only plays the locked sound.
  if (m && id > 0 && id < static_cast<int>(m->shapes.size())) {
    ShapesManager::Shape::selectedShapeID = id - 1;
    CreateShape();
  } else if (AudioSources::instance) {
    AudioSources::instance->PlayLockedSFX();
  }
}

void GameManager::Spell() {
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  ShapesManager::Shape* entry = m ? m->GetCurrentShape() : nullptr;
  // Without a clip the play button is disabled and nothing sounds.
  bool hasClip = entry && entry->clip;
  if (playAudioButton) playAudioButton->interactable = hasClip;
  if (hasClip && AudioSources::instance) AudioSources::instance->PlaySFXClip(entry->clip, false);
}

void GameManager::HideTimerPanel() {
  if (Timed() && Timer::instance) Timer::instance->Stop();
  if (timerPanel) timerPanel->gameObject()->SetActive(false);
}

void GameManager::Pause() {
  // A second pause, or one before any shape exists, leaves the timer alone.
  if (!isRunning) return;
  if (Timer::instance) Timer::instance->Pause();
  isRunning = false;
}

void GameManager::Resume() {
  if (Timer::instance) Timer::instance->Resume();
  isRunning = true;
}

void GameManager::StartAutoTracing(Shape* item, float) {
  // The guiding hand comes with its own component; until then only the numbers of the
  // stroke to trace next light up.
  if (!item) return;
  DisableHandTracing();
  int i = item->GetCurrentPathIndex();
  // An index outside the list means there is no stroke to point out, and the numbers stay as they
  // are.
  if (i < 0 || i >= static_cast<int>(item->tracingPaths.size())) return;
  item->ShowPathNumbers(i);
}

void GameManager::DisableHandTracing() {}

}  // namespace scrivlet
