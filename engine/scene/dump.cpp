// Dumps of objects and their configured fields, for tests and debugging.
#include <string>
#include <variant>

#include "engine/scene/loader.h"
#include "engine/scene/registry.h"

namespace engine {

namespace {
// Prepends each ancestor's name while walking up, so an object C under B under root A gives
// "A/B/C". The pointer is read at once and must not be null.
std::string PathOf(const SceneObject* o) {
  std::string p = o->name;
  for (const SceneObject* q = o->parent(); q; q = q->parent()) p = q->name + "/" + p;
  return p;
}
}  // namespace

// Tries the id as an object, then as a component, which adds its type: "A/B:Type", or "A/B:?" when
// the type isn't registered. A null lookup fails both casts and ends at "none".
std::string DescribeRef(ObjectId id) {
  Object* o = ObjectTable::Lookup(id);
  if (auto* so = dynamic_cast<SceneObject*>(o)) return PathOf(so);
  if (auto* c = dynamic_cast<Component*>(o)) {
    const ComponentType* t = ComponentRegistry::Of(*c);
    return PathOf(c->gameObject()) + ":" + (t ? t->name : std::string("?"));
  }
  return "none";
}

Json DumpEventBindings(const std::vector<EventBinding>& bindings) {
  Json a = Json::array();
  for (auto& b : bindings) {
    Json e = {{"target", b.target ? DescribeRef(b.target.id()) : "none"}, {"handler", b.handler}};
    std::visit(
        [&](auto& v) {
          using V = std::decay_t<decltype(v)>;
          // An object argument is wrapped as {"object": path}, the shape LoadEventBindings reads;
          // an empty argument writes no "arg" key at all.
          if constexpr (std::is_same_v<V, Ref<SceneObject>>) e["arg"] = {{"object", DescribeRef(v.id())}};
          else if constexpr (!std::is_same_v<V, std::monostate>) e["arg"] = v;
        },
        b.arg);
    a.push_back(e);
  }
  return a;
}

Json DumpObject(const SceneObject* o) {
  Json j;
  j["name"] = o->name;
  if (o->tag != "Untagged") j["tag"] = o->tag;
  j["active"] = o->activeSelf();
  Transform* t = o->transform();
  j["transform"] = {{"position", DumpValue(t->localPosition())},
                    {"rotation", DumpValue(t->localRotation())},
                    {"scale", DumpValue(t->localScale())}};
  if (auto* r = o->rectTransform()) {
    j["rect"] = {{"anchorMin", DumpValue(r->anchorMin())},
                 {"anchorMax", DumpValue(r->anchorMax())},
                 {"pivot", DumpValue(r->pivot())},
                 {"anchoredPosition", DumpValue(r->anchoredPosition())},
                 {"sizeDelta", DumpValue(r->sizeDelta())}};
  }
  Json comps = Json::array();
  for (auto& c : o->components()) {
    // The transform is already written under "transform" above, so it is left out of the component
    // list.
    if (c.get() == t) continue;
    const ComponentType* type = ComponentRegistry::Of(*c);
    // An unregistered component still gets an entry, with type "?" and no fields. "type" and
    // "enabled" are set after the dump, so they win over fields of the same name.
    Json cj = type ? type->dump(*c) : Json::object();
    cj["type"] = type ? type->name : "?";
    cj["enabled"] = c->enabled();
    comps.push_back(cj);
  }
  if (!comps.empty()) j["components"] = comps;
  Json children = Json::array();
  // Recurses depth first, so the children keep their order.
  for (auto& ch : o->children()) children.push_back(DumpObject(ch.get()));
  if (!children.empty()) j["children"] = children;
  return j;
}

}  // namespace engine
