/*
 * Works out how the enabled panel groups on an object and its ancestors affect its alpha and
 * input, and runs alpha fades. The queries walk up the parent chain and combine one field of the
 * groups they meet; interaction can also be answered from a list gathered earlier. A fade is a
 * coroutine whose handle stays in the group, so a newer fade or the group's destruction can stop
 * it.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/time.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {
template <class F>
void ForEachGroup(const SceneObject* o, F&& f) {
  // The stop is tested only after the whole object is done, so other groups beside one that
  // ignores its parents still count.
  for (; o; o = o->parent()) {
    bool stop = false;
    for (auto& c : o->components())
      if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled() && !g->IsDestroying()) {
        f(*g);
        stop = stop || g->ignoreParentGroups;
      }
    if (stop) return;
  }
}

Routine Fade(Ref<CanvasGroup> group, float from, float to, float duration, bool unscaled) {
  float t = 0;
  while (true) {
    co_await Wait::NextFrame();
    CanvasGroup* g = group.Get();
    if (!g) co_return;
    t += unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
    // Halfway through, s = 0.5 eases to 0.75, so a fade from 0 to 1 stands at 0.75. The division
    // relies on FadeCanvasGroup handling durations <= 0 itself.
    float s = Clamp01(t / duration);
    g->alpha = from + (to - from) * EaseOutQuad(s);
    if (s >= 1.0f) co_return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject* o) {
  float a = 1.0f;
  ForEachGroup(o, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject* o) {
  bool ok = true;
  ForEachGroup(o, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

bool CanvasGroup::AllowsInteraction(const SceneObject* o) {
  bool ok = true;
  ForEachGroup(o, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

// Collects past groups that ignore their parents, because that flag may change while the list is
// kept.
void CanvasGroup::CollectAbove(const SceneObject* o, std::vector<Above>& out) {
  out.clear();
  for (int level = 0; o; o = o->parent(), ++level)
    for (auto& c : o->components())
      if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled() && !g->IsDestroying())
        out.push_back({g, level});
}

bool CanvasGroup::AllowsInteraction(const std::vector<Above>& above) {
  int stopAfter = -1;  // the level of a group that ignores its parents
  for (const Above& a : above) {
    if (stopAfter >= 0 && a.level > stopAfter) break;
    if (!a.group->interactable) return false;
    if (a.group->ignoreParentGroups && stopAfter < 0) stopAfter = a.level;
  }
  return true;
}

void CanvasGroup::OnDestroy() { Scheduler::Main().Stop(fade_); }

RoutineHandle FadeCanvasGroup(CanvasGroup* group, float target, float duration, bool unscaledTime) {
  if (!group) return {};
  Scheduler::Main().Stop(group->fade_);
  group->fade_ = {};
  if (duration <= 0.0f) {
    group->alpha = target;
    return {};
  }
  // Owned by no object: the tween outlives a deactivation of the group's object.
  group->fade_ = Scheduler::Main().Start(ObjectId{}, Fade(Ref<CanvasGroup>(group), group->alpha, target,
                                                          duration, unscaledTime));
  return group->fade_;
}

}  // namespace engine
