/*
 * Builds objects from JSON in two passes. Build creates the object tree and its components but
 * only queues each component's JSON; LoadAllFields then fills in the fields, when every object a
 * reference may name exists. Between the two the caller must list the built objects in `roots`,
 * where paths are looked up. The queue holds plain pointers to components and to JSON values, so
 * the objects and the document must outlive the second pass.
 */
#include "engine/scene/object_builder.h"

#include "engine/scene/loader.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_access.h"

namespace engine {

ObjectBuilder::ObjectBuilder(const std::string& file) {
  ctx.file = file;
  // Both resolvers capture `this`, so the builder has to stay at the same address for as long as
  // its context is in use.
  ctx.resolveObject = [this](const Json& j, LoadContext& c) { return ResolveObject(j, c, nullptr); };
  ctx.resolveComponent = [this](const Json& j, const std::function<bool(const Component*)>& accepts,
                                LoadContext& c) { return ResolveComponent(j, accepts, c); };
}

// ---------------------------------------------------------------- references

Component* ObjectBuilder::ResolveComponent(const Json& j, const std::function<bool(const Component*)>& accepts,
                                           LoadContext& c) {
  std::string type;
  // For "Panel:Image" this returns the object Panel and sets `type` to "Image". A failure has been
  // logged by then, so null is passed on without a second message.
  SceneObject* o = ResolveObject(j, c, &type);
  if (!o) return nullptr;
  const ComponentType* wanted = nullptr;
  if (!type.empty()) {
    wanted = ComponentRegistry::Find(type);
    if (!wanted) {
      c.Fail("a registered component type", type);
      return nullptr;
    }
  }
  // The first component in the object's order wins. It must suit the field and, if a type was
  // named, be of that type or one derived from it.
  for (auto& comp : o->components()) {
    if (!accepts(comp.get())) continue;
    if (wanted) {
      const ComponentType* t = ComponentRegistry::Of(*comp);
      if (!t || !t->IsA(*wanted)) continue;
    }
    return comp.get();
  }
  c.Fail(type.empty() ? std::string("an object with a component of the field's type") : "an object with a " + type, j);
  return nullptr;
}

// Takes either a {template, path, component} object or a path string. `typeOut` is null when the
// caller wants an object; a ":Type" ending is then cut off and ignored.
SceneObject* ObjectBuilder::ResolveObject(const Json& j, LoadContext& c, std::string* typeOut) {
  if (j.is_object() && j.contains("template")) {
    const std::string name = ReadString(j, "template", "", c);
    SceneObject* t = name.empty() ? nullptr : Templates::Get(name);
    if (!t) {
      c.Fail("the name of an existing template", j);
      return nullptr;
    }
    if (typeOut) *typeOut = ReadString(j, "component", "", c);
    if (j.contains("path")) {
      const std::string path = ReadString(j, "path", "", c);
      t = path.empty() ? nullptr : t->Find(path);
      if (!t) c.Fail("a path to an object of the template", j);
    }
    return t;
  }
  if (!j.is_string()) {
    c.Fail("an object path or {template: name}", j);
    return nullptr;
  }
  std::string path = j.get<std::string>();
  if (auto colon = path.rfind(':'); colon != std::string::npos) {
    if (typeOut) *typeOut = path.substr(colon + 1);
    path = path.substr(0, colon);
  }
  SceneObject* found = nullptr;
  // rfind with position 0 is a prefix test. Relative paths start at ctx.self, which LoadAllFields
  // sets for each component; without it they count as not found.
  if (path == "." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0 || path == "..") {
    found = c.self ? c.self->Find(path) : nullptr;
  } else {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    // Roots may share a name, so if the rest of the path is not found under one, the next is
    // tried. "Canvas/Panel" looks for a root "Canvas" and then for "Panel" under it.
    for (SceneObject* r : roots)
      if (r->name == first) {
        found = slash == std::string::npos ? r : r->Find(path.substr(slash + 1));
        if (found) break;
      }
  }
  if (!found) c.Fail("a path to an object of this file", j);
  return found;
}

// ---------------------------------------------------------------- placement

namespace {
// An absent key leaves `value` untouched, so callers fill it with the current setting first.
template <class T>
void LoadKey(const Json& object, const char* key, T& value, LoadContext& ctx) {
  auto it = object.find(key);
  if (it == object.end()) return;
  auto step = ctx.Enter(key);
  LoadValue(*it, value, ctx);
}
}  // namespace

void ObjectBuilder::LoadPlacement(const Json& j, SceneObject* o) {
  if (const Json* t = ReadObject(j, "transform", ctx)) {
    auto step = ctx.Enter("transform");
    Transform* tr = o->transform();
    // Starting from the current placement lets a template copy keep whatever the file does not
    // mention.
    Vec3 p = tr->localPosition(), s = tr->localScale();
    Quat r = tr->localRotation();
    LoadKey(*t, "position", p, ctx);
    LoadKey(*t, "rotation", r, ctx);
    LoadKey(*t, "scale", s, ctx);
    tr->SetLocalPosition(p);
    tr->SetLocalRotation(r);
    tr->SetLocalScale(s);
  }
  if (const Json* t = ReadObject(j, "rect", ctx)) LoadRect(*t, o);
}

void ObjectBuilder::LoadRect(const Json& t, SceneObject* o) {
  auto step = ctx.Enter("rect");
  RectTransform* rt = o->rectTransform();
  if (!rt) {
    ctx.Fail("no rect on an object that is not a UI object", t);
    return;
  }
  auto vec2 = [&](const char* key, Vec2 v) {
    LoadKey(t, key, v, ctx);
    return v;
  };
  // C++ does not fix the order in which the two arguments are evaluated, so errors in both anchors
  // may be logged in either order.
  rt->SetAnchors(vec2("anchorMin", rt->anchorMin()), vec2("anchorMax", rt->anchorMax()));
  rt->SetPivot(vec2("pivot", rt->pivot()));
  rt->SetSizeDelta(vec2("sizeDelta", rt->sizeDelta()));
  rt->SetAnchoredPosition(vec2("anchoredPosition", rt->anchoredPosition()));
  // The fallback here is a default Vec2, not the current offset, so setting it without the key
  // would overwrite the placement made above.
  if (t.contains("offsetMin")) rt->SetOffsetMin(vec2("offsetMin", {}));
  if (t.contains("offsetMax")) rt->SetOffsetMax(vec2("offsetMax", {}));
  Quat r = rt->localRotation();
  Vec3 s = rt->localScale();
  LoadKey(t, "rotation", r, ctx);
  LoadKey(t, "scale", s, ctx);
  rt->SetLocalRotation(r);
  rt->SetLocalScale(s);
  if (t.contains("z")) {
    // Read after the setters above, so that x and y stay as they left them and only z changes.
    Vec3 lp = rt->localPosition();
    lp.z = ReadFloat(t, "z", lp.z, ctx);
    rt->SetLocalPosition(lp);
  }
}

// ---------------------------------------------------------------- components

void ObjectBuilder::AddComponents(const Json& list, SceneObject* o) {
  if (!list.is_array()) {
    ctx.Fail("a list of components", list);
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& cj = list[i];
    auto step = ctx.Enter("components[" + std::to_string(i) + "]");
    if (!ExpectObject(cj, ctx)) continue;
    const std::string type = ReadString(cj, "type", "", ctx, JsonNeed::Required);
    if (type.empty()) continue;  // logged by the read when missing or not a string
    const ComponentType* t = ComponentRegistry::Find(type);
    if (!t) {
      // Steps into "type" so that the message points at the bad name and not at the whole
      // component.
      auto at = ctx.Enter("type");
      ctx.Fail("a registered component type", cj["type"]);
      continue;
    }
    Component* c = SceneAccess::AddDetached(o, t->create());
    // Applied at once rather than queued, so the flag is settled before activation. A value that
    // is not a boolean counts as true.
    if (cj.contains("enabled")) SceneAccess::SetEnabled(c, ReadBool(cj, "enabled", true, ctx));
    // The path is copied because `step` removes its part at the end of this turn, while the fields
    // are loaded much later.
    pending_.push_back({c, &cj, ctx.path});
  }
}

void ObjectBuilder::LoadAllFields() {
  for (auto& p : pending_) {
    // Restores the place where the component was queued, so errors in the second pass name the
    // same spot as those in the first.
    ctx.path = p.path;
    ctx.self = p.component->gameObject();
    const ComponentType* t = ComponentRegistry::Of(*p.component);
    if (t && p.json->is_object()) t->load(*p.json, *p.component, ctx);
    else if (!p.json->is_object()) ctx.Fail("an object of fields", *p.json);
  }
  pending_.clear();
  ctx.path.clear();
  ctx.self = nullptr;
}

// ---------------------------------------------------------------- objects

std::unique_ptr<SceneObject> ObjectBuilder::Build(const Json& j) { return BuildAt(j, 1); }

std::unique_ptr<SceneObject> ObjectBuilder::CopyTemplate(const Json& j, const Json& name) {
  if (!name.is_string()) {
    ctx.Fail("a template name", name);
    return nullptr;
  }
  SceneObject* proto = Templates::Get(name.get<std::string>());
  if (!proto) {
    ctx.Fail("the name of an existing template", name);
    return nullptr;
  }
  CopyContext map;
  std::unique_ptr<SceneObject> o = detail::CloneDetached(proto, map);
  // An instance placed in a file keeps the template's own name unless renamed.
  o->name = proto->name;
  // Overrides are only queued here, ahead of the components the file adds to the same object, and
  // are loaded with them in the second pass.
  if (const Json* ov = ReadObject(j, "overrides", ctx)) ApplyOverrides(*ov, o.get());
  return o;
}

// {"Child/Path:Type": {fields}, ...}: fields of components inside the copied template.
void ObjectBuilder::ApplyOverrides(const Json& overrides, SceneObject* o) {
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    std::string path = it.key();
    std::string type;
    // "Panel/Icon:Image" splits into the path "Panel/Icon" and the type "Image". With ":Image" or
    // ".:Image" the target is the root of the copy.
    if (auto colon = path.rfind(':'); colon != std::string::npos) {
      type = path.substr(colon + 1);
      path = path.substr(0, colon);
    }
    SceneObject* target = path.empty() || path == "." ? o : o->Find(path);
    const ComponentType* wanted = ComponentRegistry::Find(type);
    Component* comp = nullptr;
    if (target && wanted)
      for (auto& c : target->components()) {
        const ComponentType* ct = ComponentRegistry::Of(*c);
        if (ct && ct->IsA(*wanted)) {
          comp = c.get();
          break;
        }
      }
    auto step = ctx.Enter("overrides." + it.key());
    // The value's own type is not checked here; LoadAllFields logs one that is not an object.
    if (!comp) ctx.Fail("a path:Type of a component in the template", it.key());
    else pending_.push_back({comp, &it.value(), ctx.path});
  }
}

std::unique_ptr<SceneObject> ObjectBuilder::BuildAt(const Json& j, int depth) {
  if (!ExpectObject(j, ctx)) return nullptr;
  // The root counts as depth 1, so with a limit of 64 the 64th level is built and the 65th is
  // logged and left out with all below it.
  if (depth > kMaxObjectDepth) {
    ctx.Fail("objects nested at most " + std::to_string(kMaxObjectDepth) + " deep", j);
    return nullptr;
  }
  std::unique_ptr<SceneObject> o;
  if (auto t = j.find("template"); t != j.end()) {
    o = CopyTemplate(j, *t);
    if (!o) return nullptr;
    if (j.contains("name")) o->name = ReadString(j, "name", o->name, ctx);
  } else {
    // Whether the object gets a rect is settled at creation by the presence of the key; LoadRect
    // can't add one later.
    o = SceneAccess::NewObject(ReadString(j, "name", "Object", ctx), j.contains("rect"));
  }
  // Messages from here on carry the object's final name. Anything logged above appears under the
  // parent's path.
  auto step = ctx.Enter(o->name);
  // The present value serves as the default in these reads, so a template copy keeps its own tag
  // and layer unless the file changes them.
  o->tag = ReadString(j, "tag", o->tag, ctx);
  o->layer = ReadInt(j, "layer", o->layer, ctx);
  if (j.contains("active")) SceneAccess::SetActiveSelf(o.get(), ReadBool(j, "active", o->activeSelf(), ctx));
  LoadPlacement(j, o.get());
  if (auto c = j.find("components"); c != j.end()) AddComponents(*c, o.get());
  // A child that can't be built is dropped and its siblings still load.
  if (const Json* children = ReadArray(j, "children", ctx))
    for (const Json& cj : *children)
      if (auto child = BuildAt(cj, depth + 1)) SceneAccess::AddChild(o.get(), std::move(child));
  return o;
}

}  // namespace engine
