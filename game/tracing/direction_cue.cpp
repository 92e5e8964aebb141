/*
 * Animates a row of dots along the start of a stroke, in beats timed by a coroutine. Play starts
 * the routine, which pulses the marker, calls Pose each frame with the progress of the run, then
 * hides the dots for the rest of the beat. The cue counts as playing from Play until the last beat
 * ends or Stop is called.
 */
#include "game/tracing/direction_cue.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/render/graphic.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_object.h"
#include "game/tracing/curve.h"
#include "game/tracing/tracing_path.h"

namespace scrivlet {

using namespace engine;

namespace {

// Of a beat: the run, then a breath with nothing shown.
constexpr float kRunShare = 0.7f;

// The cue can be destroyed during any wait, so the reference is tested again after each one before
// it is used.
Routine Beats(Ref<DirectionCue> cue, float delay) {
  if (delay > 0) co_await Wait::Seconds(delay);
  for (int beat = 0; cue && beat < cue->beats; ++beat) {
    cue->PulseMarker();
    const float run = cue->beatSeconds * kRunShare;
    for (float t = 0; cue && t < run; t += Time::deltaTime) {
      cue->Pose(t / run);
      co_await Wait::NextFrame();
    }
    if (!cue) co_return;
    cue->HideDots();
    co_await Wait::Seconds(cue->beatSeconds - run);
  }
  if (cue) cue->Finished();
}

// The point `at` world units along the polyline.
Vec2 Along(const std::vector<Vec2>& p, float at) {
  // Uses up `at` segment by segment: with lengths 2 and 3, 4 leaves 2 for the second, two thirds
  // along it. Zero-length segments never divide, and overshoot gives the last point. The route
  // must not be empty.
  for (size_t i = 1; i < p.size(); ++i) {
    const float len = glm::length(p[i] - p[i - 1]);
    if (at <= len && len > 0) return p[i - 1] + (p[i] - p[i - 1]) * (at / len);
    at -= len;
  }
  return p.back();
}

}  // namespace

void DirectionCue::Play(float delay) {
  Stop();
  if (!isActiveAndEnabled() || !path || !path->curve || path->curve->pointCount() < 2) return;
  playing_ = true;
  routine_ = StartRoutine(Beats(Ref<DirectionCue>(this), delay));
}

void DirectionCue::Stop() {
  if (playing_) StopRoutine(routine_);
  playing_ = false;
  HideDots();
}

void DirectionCue::HideDots() {
  for (auto& d : dots)
    if (d && d->gameObject()->activeSelf()) d->gameObject()->SetActive(false);
}

void DirectionCue::PulseMarker() {
  Transform* marker = path ? path->firstNumber.Get() : nullptr;
  Animator* a = marker ? marker->gameObject()->GetComponent<Animator>() : nullptr;
  if (a && a->isInitialized() && a->GetBool("Select")) a->Play("On");
}

void DirectionCue::Pose(float travelled) {
  Curve* curve = path ? path->curve.Get() : nullptr;
  if (!curve) return;
  std::vector<Vec2> route;
  for (auto& p : curve->points)
    if (p) route.push_back(Vec2(p->position()));
  if (route.size() < 2) return;
  float total = 0;
  for (size_t i = 1; i < route.size(); ++i) total += glm::length(route[i] - route[i - 1]);
  const float radius = curve->WorldPointRadius();
  // Far enough to show the way round a closed shape, never past the end of a short stroke.
  const float reach = std::min(total, std::max(0.4f * total, 5 * radius));
  const float u = std::clamp(travelled, 0.0f, 1.0f);
  // Eases out: halfway through the run the head has covered 0.75 of its reach.
  const float eased = 1 - (1 - u) * (1 - u);
  // Fades in over the first tenth and out over the last 0.3, so 0.85 gives half opacity.
  const float alpha = std::min({1.0f, u / 0.1f, (1 - u) / 0.3f});
  for (size_t k = 0; k < dots.size(); ++k) {
    Transform* d = dots[k].Get();
    if (!d) continue;
    // Each dot trails the one before by 1.3 radii; a negative distance means it hasn't left the
    // start yet.
    const float at = eased * reach - static_cast<float>(k) * 1.3f * radius;
    const bool shown = at >= 0;
    if (d->gameObject()->activeSelf() != shown) d->gameObject()->SetActive(shown);
    if (!shown) continue;
    const Vec2 p = Along(route, at);
    d->SetPosition({p.x, p.y, d->position().z});
    if (auto* image = d->gameObject()->GetComponent<Image>()) image->color.a = alpha;
  }
}

}  // namespace scrivlet
