// Deep copies of templates and live objects, with every inside reference remapped.
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/lifecycle.h"
#include "engine/scene/loader.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_access.h"

namespace engine {

namespace detail {

namespace {
// `dst` must have the same kind of transform as `src`, which CloneNode ensures; the rect transform
// of `dst` is used without a check.
void CopyPlacement(const SceneObject* src, SceneObject* dst) {
  if (auto* sr = src->rectTransform()) {
    auto* dr = dst->rectTransform();
    dr->SetAnchors(sr->anchorMin(), sr->anchorMax());
    dr->SetPivot(sr->pivot());
    dr->SetSizeDelta(sr->sizeDelta());
    dr->SetAnchoredPosition(sr->anchoredPosition());
    // The anchored position settles x and y, so only z is taken from the source and the x and y
    // just computed are kept.
    Vec3 lp = dr->localPosition();
    lp.z = sr->localPosition().z;
    dr->SetLocalPosition(lp);
  } else {
    dst->transform()->SetLocalPosition(src->transform()->localPosition());
  }
  dst->transform()->SetLocalRotation(src->transform()->localRotation());
  dst->transform()->SetLocalScale(src->transform()->localScale());
}

// Builds the copied tree with default component fields and records each object, transform and
// component in `ctx.map`. The fields wait in `pairs`, because a reference may point to a node that
// hasn't been cloned yet.
std::unique_ptr<SceneObject> CloneNode(const SceneObject* src, CopyContext& ctx,
                                       std::vector<std::pair<const Component*, Component*>>& pairs) {
  auto dst = SceneAccess::NewObject(src->name, src->rectTransform() != nullptr);
  dst->tag = src->tag;
  dst->layer = src->layer;
  SceneAccess::SetActiveSelf(dst.get(), src->activeSelf());
  ctx.map[CopyContext::Key(src->id())] = dst.get();
  ctx.map[CopyContext::Key(src->transform()->id())] = dst->transform();
  for (auto& c : src->components()) {
    // The new object already has its own transform, mapped above, so a second one must not be
    // created.
    if (c.get() == src->transform() || c->IsDestroying()) continue;
    const ComponentType* t = ComponentRegistry::Of(*c);
    if (!t) {
      Log::Error("can't copy an unregistered component on " + src->name);
      continue;
    }
    Component* nc = SceneAccess::AddDetached(dst.get(), t->create());
    SceneAccess::SetEnabled(nc, SceneAccess::Enabled(c.get()));
    ctx.map[CopyContext::Key(c->id())] = nc;
    pairs.push_back({c.get(), nc});
  }
  for (auto& child : src->children()) {
    if (child->IsDestroying()) continue;
    SceneAccess::AddChild(dst.get(), CloneNode(child.get(), ctx, pairs));
  }
  return dst;
}

// Places a parent before its children, since anchored placement depends on the parent's rect. `k`
// counts only the children CloneNode copied: if the second of three is being destroyed, the third
// source child matches copy 1. Both functions must therefore skip the same children.
void PlaceTree(SceneObject* o, const SceneObject* src) {
  CopyPlacement(src, o);
  size_t k = 0;
  for (auto& child : src->children()) {
    if (child->IsDestroying()) continue;
    PlaceTree(o->children()[k++].get(), child.get());
  }
}
}  // namespace

// Works in three passes: build the tree, place it, then copy the fields. The fields come last so
// that the map is complete and a reference to anything inside the hierarchy finds its copy.
std::unique_ptr<SceneObject> CloneDetached(const SceneObject* original, CopyContext& ctx) {
  std::vector<std::pair<const Component*, Component*>> pairs;
  auto root = CloneNode(original, ctx, pairs);
  PlaceTree(root.get(), original);
  // Only registered components were added to `pairs`, so the type lookup is used without a null
  // check.
  for (auto& [s, d] : pairs) ComponentRegistry::Of(*s)->copy(*s, *d, ctx);
  return root;
}

// Takes ownership of the detached root, hands it to the parent or the scene, then activates it.
// `scene` counts only without a parent; when it is null too, the active scene is used.
SceneObject* AdoptDetached(std::unique_ptr<SceneObject> root, SceneObject* parent, Scene* scene,
                           bool worldPositionStays) {
  SceneObject* raw = root.get();
  // Read before attaching: while the root has no parent, its local values are also its world
  // values, which the branch below restores under the new parent.
  Vec3 pos = raw->transform()->localPosition();
  Quat rot = raw->transform()->localRotation();
  Vec3 scale = raw->transform()->localScale();
  if (parent) {
    SceneAccess::AddChild(parent, std::move(root));
    SceneAccess::SetScene(raw, parent->scene());
  } else {
    SceneAccess::AddRoot(scene ? scene : SceneManager::ActiveScene(), std::move(root));
  }
  if (parent && worldPositionStays) {
    raw->transform()->SetRotation(rot);
    Vec3 ps = parent->transform()->lossyScale();
    // A scale of 2 under a parent scaled by 4 becomes 0.5, which keeps the world size. Where the
    // parent's scale is 0, the value is kept undivided.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    raw->transform()->SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    raw->transform()->SetPosition(pos);
  } else {
    // Anchored placement depends on the new parent's rect: refresh the caches.
    raw->transform()->SetLocalScale(scale);
  }
  // Activation can run callbacks that destroy the copy and leave `raw` dangling, so the result is
  // read back through a reference taken beforehand.
  Ref<SceneObject> copy(raw);
  Lifecycle::Activate(raw);
  return copy.Get();  // none when its own callbacks destroyed it
}

}  // namespace detail

// Only the root's name gets the "(Clone)" suffix; its descendants keep the names of their sources.
SceneObject* Instantiate(const SceneObject* original, SceneObject* parent, bool worldPositionStays) {
  if (!original) {
    Log::Error("Instantiate: the original is none");
    return nullptr;
  }
  CopyContext ctx;
  auto root = detail::CloneDetached(original, ctx);
  root->name += "(Clone)";
  return detail::AdoptDetached(std::move(root), parent, nullptr, worldPositionStays);
}

SceneObject* Instantiate(const SceneObject* original, const Vec3& position, const Quat& rotation,
                         SceneObject* parent) {
  if (!original) {
    Log::Error("Instantiate: the original is none");
    return nullptr;
  }
  return InstantiateAs(original, original->name + "(Clone)", position, rotation, parent);
}

// Position and rotation are in world space, even under a parent. The source's local scale is kept,
// so a scaled parent changes the size of the copy.
SceneObject* InstantiateAs(const SceneObject* original, const std::string& name, const Vec3& position,
                           const Quat& rotation, SceneObject* parent) {
  if (!original) {
    Log::Error("Instantiate: the original is none");
    return nullptr;
  }
  CopyContext ctx;
  auto root = detail::CloneDetached(original, ctx);
  root->name = name;
  SceneObject* raw = root.get();
  // Placed before the callbacks run, so Awake sees the final position.
  if (parent) {
    SceneAccess::AddChild(parent, std::move(root));
    SceneAccess::SetScene(raw, parent->scene());
  } else {
    SceneAccess::AddRoot(SceneManager::ActiveScene(), std::move(root));
  }
  raw->transform()->SetRotation(rotation);
  raw->transform()->SetPosition(position);
  Ref<SceneObject> copy(raw);
  Lifecycle::Activate(raw);
  return copy.Get();  // none when its own callbacks destroyed it
}

// Returns 0 for a component that isn't on the object, the same as for the first one, so the result
// alone doesn't show that it was found.
size_t detail::IndexOfComponent(const SceneObject* o, const Component* c) {
  for (size_t i = 0; i < o->components().size(); ++i)
    if (o->components()[i].get() == c) return i;
  return 0;
}

}  // namespace engine
