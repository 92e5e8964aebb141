#include "engine/scene/loader.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/paths.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/registry.h"

namespace engine {

// ---------------------------------------------------------------- field helpers

std::string LoadContext::Where() const {
  std::string w = file;
  std::string p;
  for (const auto& part : path) {
    if (!p.empty() && part[0] != '[') p += ".";
    p += part;
  }
  if (!p.empty()) w += ": " + p;
  return w;
}

void LoadContext::Fail(const std::string& expected, const Json& got) {
  ++errors;
  std::string shown = got.dump();
  if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
  Log::Error(Where() + ": expected " + expected + ", got " + shown);
}

Vec4 LoadVec(const Json& j, int n, LoadContext& ctx, bool& ok) {
  Vec4 v(0);
  if (!j.is_array() || static_cast<int>(j.size()) < std::min(n, 2) || static_cast<int>(j.size()) > n) {
    ctx.Fail("a list of " + std::to_string(n) + " numbers", j);
    ok = false;
    return v;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      ctx.Fail("a list of numbers", j);
      ok = false;
      return v;
    }
    v[static_cast<int>(i)] = j[i].get<float>();
  }
  return v;
}

namespace {
bool ParseHexColor(const std::string& s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  unsigned values[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
    unsigned v = 0;
    for (size_t k = 0; k < 2; ++k) {
      char ch = s[1 + i * 2 + k];
      v <<= 4;
      if (ch >= '0' && ch <= '9') v |= static_cast<unsigned>(ch - '0');
      else if (ch >= 'a' && ch <= 'f') v |= static_cast<unsigned>(ch - 'a' + 10);
      else if (ch >= 'A' && ch <= 'F') v |= static_cast<unsigned>(ch - 'A' + 10);
      else return false;
    }
    values[i] = v;
  }
  out = {values[0] / 255.0f, values[1] / 255.0f, values[2] / 255.0f, values[3] / 255.0f};
  return true;
}
}  // namespace

bool LoadColorValue(const Json& j, Color& out, LoadContext& ctx) {
  if (j.is_string()) {
    if (ParseHexColor(j.get<std::string>(), out)) return true;
    ctx.Fail("a colour as #RRGGBB, #RRGGBBAA or [r, g, b, a]", j);
    return false;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    bool ok = true;
    Vec4 v = LoadVec(j, 4, ctx, ok);
    if (!ok) return false;
    out = {v.x, v.y, v.z, j.size() == 4 ? v.w : 1.0f};
    return true;
  }
  ctx.Fail("a colour as #RRGGBB, #RRGGBBAA or [r, g, b, a]", j);
  return false;
}

void LoadGradientValue(const Json& j, Gradient& out, LoadContext& ctx) {
  Color c;
  if (j.is_string() || (j.is_array() && !j.empty() && j[0].is_number())) {
    if (LoadColorValue(j, c, ctx)) out = Gradient::Solid(c);
    return;
  }
  if (j.is_array()) {  // colours spread evenly from 0 to 1
    Gradient g;
    g.colorKeys.clear();
    g.alphaKeys.clear();
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.path.push_back("[" + std::to_string(i) + "]");
      float t = j.size() == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(j.size() - 1);
      if (LoadColorValue(j[i], c, ctx)) {
        g.colorKeys.push_back({c, t});
        g.alphaKeys.push_back({c.a, t});
      }
      ctx.path.pop_back();
    }
    if (!g.colorKeys.empty()) out = g;
    return;
  }
  if (!j.is_object()) {
    ctx.Fail("a gradient", j);
    return;
  }
  Gradient g;
  if (auto it = j.find("colors"); it != j.end() && it->is_array()) {
    g.colorKeys.clear();
    for (auto& k : *it) {
      Gradient::ColorKey key;
      if (k.contains("color") && LoadColorValue(k["color"], key.color, ctx)) {
        key.time = k.value("time", 0.0f);
        g.colorKeys.push_back(key);
      }
    }
  }
  if (auto it = j.find("alphas"); it != j.end() && it->is_array()) {
    g.alphaKeys.clear();
    for (auto& k : *it) g.alphaKeys.push_back({k.value("alpha", 1.0f), k.value("time", 0.0f)});
  }
  out = g;
}

void LoadEventBindings(const Json& j, std::vector<EventBinding>& out, LoadContext& ctx) {
  if (!j.is_array()) {
    ctx.Fail("a list of {target, handler, arg}", j);
    return;
  }
  out.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& b = j[i];
    ctx.path.push_back("[" + std::to_string(i) + "]");
    if (!b.is_object() || !b.contains("target") || !b.contains("handler") || !b["handler"].is_string()) {
      ctx.Fail("{target, handler, arg}", b);
      ctx.path.pop_back();
      continue;
    }
    EventBinding binding;
    binding.handler = b["handler"].get<std::string>();
    Component* c = ctx.resolveComponent
                       ? ctx.resolveComponent(b["target"], [](const Component*) { return true; }, ctx)
                       : nullptr;
    binding.target = Ref<Component>(c);
    if (c) {
      const ComponentType* type = ComponentRegistry::Of(*c);
      if (!type || !type->FindHandler(binding.handler)) {
        ctx.Fail("a handler registered for " + (type ? type->name : std::string("that component")), b["handler"]);
      }
    }
    if (auto a = b.find("arg"); a != b.end()) {
      if (a->is_boolean()) binding.arg = a->get<bool>();
      else if (a->is_number_integer()) binding.arg = a->get<int>();
      else if (a->is_number()) binding.arg = a->get<float>();
      else if (a->is_string()) binding.arg = a->get<std::string>();
      else if (a->is_object() && a->contains("object") && ctx.resolveObject)
        binding.arg = Ref<SceneObject>(ctx.resolveObject((*a)["object"], ctx));
      else if (!a->is_null()) ctx.Fail("a bool, number, string or {object: path}", *a);
    }
    out.push_back(std::move(binding));
    ctx.path.pop_back();
  }
}

namespace {
std::string PathOf(const SceneObject* o) {
  std::string p = o->name;
  for (const SceneObject* q = o->parent(); q; q = q->parent()) p = q->name + "/" + p;
  return p;
}
}  // namespace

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
          if constexpr (std::is_same_v<V, Ref<SceneObject>>) e["arg"] = {{"object", DescribeRef(v.id())}};
          else if constexpr (!std::is_same_v<V, std::monostate>) e["arg"] = v;
        },
        b.arg);
    a.push_back(e);
  }
  return a;
}

// ---------------------------------------------------------------- building objects

struct SceneAccess {
  static std::unique_ptr<SceneObject> NewObject(std::string name, bool rect) {
    return std::unique_ptr<SceneObject>(new SceneObject(std::move(name), rect));
  }
  static void SetActiveSelf(SceneObject* o, bool a) { o->activeSelf_ = a; }
  static void AddChild(SceneObject* parent, std::unique_ptr<SceneObject> child) {
    child->parent_ = parent;
    parent->children_.push_back(std::move(child));
  }
  static Component* AddDetached(SceneObject* o, std::unique_ptr<Component> c) {
    c->owner_ = o;
    Component* raw = c.get();
    o->components_.push_back(std::move(c));
    return raw;
  }
  static void SetEnabled(Component* c, bool e) { c->enabled_ = e; }
  static bool Enabled(const Component* c) { return c->enabled_; }
  static void AddRoot(Scene* s, std::unique_ptr<SceneObject> o) {
    o->SetSceneRecursive(s);
    s->roots_.push_back(std::move(o));
  }
  static void SetScene(SceneObject* o, Scene* s) { o->SetSceneRecursive(s); }
  static std::vector<std::unique_ptr<SceneObject>>& Roots(Scene* s) { return s->roots_; }
};

namespace {

struct PendingFields {
  Component* component;
  const Json* json;
  std::vector<std::string> path;
};

struct FileLoad {
  LoadContext ctx;
  std::vector<SceneObject*> roots;
  std::vector<PendingFields> pending;
  std::vector<Json> keep;  // override JSON made on the fly lives here

  FileLoad(const std::string& file) {
    ctx.file = file;
    ctx.resolveObject = [this](const Json& j, LoadContext& c) { return ResolveObject(j, c, nullptr); };
    ctx.resolveComponent = [this](const Json& j, const std::function<bool(const Component*)>& accepts,
                                  LoadContext& c) -> Component* {
      std::string type;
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
      for (auto& comp : o->components()) {
        if (!accepts(comp.get())) continue;
        if (wanted) {
          const ComponentType* t = ComponentRegistry::Of(*comp);
          if (!t || !t->IsA(*wanted)) continue;
        }
        return comp.get();
      }
      c.Fail(type.empty() ? std::string("an object with a component of the field's type")
                          : "an object with a " + type,
             j);
      return nullptr;
    };
  }

  SceneObject* ResolveObject(const Json& j, LoadContext& c, std::string* typeOut) {
    if (j.is_object() && j.contains("template") && j["template"].is_string()) {
      SceneObject* t = Templates::Get(j["template"].get<std::string>());
      if (!t) c.Fail("the name of an existing template", j);
      if (typeOut && j.contains("component") && j["component"].is_string())
        *typeOut = j["component"].get<std::string>();
      if (t && j.contains("path") && j["path"].is_string()) t = t->Find(j["path"].get<std::string>());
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
    if (path == "." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0 || path == "..") {
      found = c.self ? c.self->Find(path) : nullptr;
    } else {
      size_t slash = path.find('/');
      std::string first = path.substr(0, slash);
      for (SceneObject* r : roots)
        if (r->name == first) {
          found = slash == std::string::npos ? r : r->Find(path.substr(slash + 1));
          if (found) break;
        }
    }
    if (!found) c.Fail("a path to an object of this file", j);
    return found;
  }

  static bool IsRectJson(const Json& j) { return j.contains("rect"); }

  void LoadPlacement(const Json& j, SceneObject* o) {
    if (auto t = j.find("transform"); t != j.end()) {
      ctx.path.push_back("transform");
      Transform* tr = o->transform();
      Vec3 p = tr->localPosition(), s = tr->localScale();
      Quat r = tr->localRotation();
      if (t->contains("position")) { ctx.path.push_back("position"); LoadValue((*t)["position"], p, ctx); ctx.path.pop_back(); }
      if (t->contains("rotation")) { ctx.path.push_back("rotation"); LoadValue((*t)["rotation"], r, ctx); ctx.path.pop_back(); }
      if (t->contains("scale")) { ctx.path.push_back("scale"); LoadValue((*t)["scale"], s, ctx); ctx.path.pop_back(); }
      tr->SetLocalPosition(p);
      tr->SetLocalRotation(r);
      tr->SetLocalScale(s);
      ctx.path.pop_back();
    }
    if (auto t = j.find("rect"); t != j.end()) {
      RectTransform* rt = o->rectTransform();
      ctx.path.push_back("rect");
      if (!rt) {
        ctx.Fail("no rect on an object that is not a UI object", *t);
        ctx.path.pop_back();
        return;
      }
      auto vec2 = [&](const char* key, Vec2 v) {
        if (t->contains(key)) { ctx.path.push_back(key); LoadValue((*t)[key], v, ctx); ctx.path.pop_back(); }
        return v;
      };
      rt->SetAnchors(vec2("anchorMin", rt->anchorMin()), vec2("anchorMax", rt->anchorMax()));
      rt->SetPivot(vec2("pivot", rt->pivot()));
      rt->SetSizeDelta(vec2("sizeDelta", rt->sizeDelta()));
      rt->SetAnchoredPosition(vec2("anchoredPosition", rt->anchoredPosition()));
      if (t->contains("offsetMin")) rt->SetOffsetMin(vec2("offsetMin", {}));
      if (t->contains("offsetMax")) rt->SetOffsetMax(vec2("offsetMax", {}));
      Quat r = rt->localRotation();
      Vec3 s = rt->localScale();
      if (t->contains("rotation")) { ctx.path.push_back("rotation"); LoadValue((*t)["rotation"], r, ctx); ctx.path.pop_back(); }
      if (t->contains("scale")) { ctx.path.push_back("scale"); LoadValue((*t)["scale"], s, ctx); ctx.path.pop_back(); }
      rt->SetLocalRotation(r);
      rt->SetLocalScale(s);
      if (t->contains("z") && (*t)["z"].is_number()) {
        Vec3 lp = rt->localPosition();
        lp.z = (*t)["z"].get<float>();
        rt->SetLocalPosition(lp);
      }
      ctx.path.pop_back();
    }
  }

  void AddComponents(const Json& list, SceneObject* o) {
    if (!list.is_array()) {
      ctx.Fail("a list of components", list);
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& cj = list[i];
      ctx.path.push_back("components[" + std::to_string(i) + "]");
      std::string type = cj.is_object() ? cj.value("type", "") : "";
      const ComponentType* t = ComponentRegistry::Find(type);
      if (!t) {
        ctx.Fail("a registered component type", cj.is_object() && cj.contains("type") ? cj["type"] : cj);
      } else {
        Component* c = SceneAccess::AddDetached(o, t->create());
        if (cj.contains("enabled") && cj["enabled"].is_boolean()) SceneAccess::SetEnabled(c, cj["enabled"].get<bool>());
        pending.push_back({c, &cj, ctx.path});
      }
      ctx.path.pop_back();
    }
  }

  // Builds an object and its subtree, detached; fields wait for the second pass.
  std::unique_ptr<SceneObject> Build(const Json& j) {
    if (!j.is_object()) {
      ctx.Fail("an object", j);
      return nullptr;
    }
    std::unique_ptr<SceneObject> o;
    if (auto t = j.find("template"); t != j.end()) {
      if (!t->is_string()) {
        ctx.Fail("a template name", *t);
        return nullptr;
      }
      SceneObject* proto = Templates::Get(t->get<std::string>());
      if (!proto) {
        ctx.Fail("the name of an existing template", *t);
        return nullptr;
      }
      CopyContext map;
      o = detail::CloneDetached(proto, map);
      // An instance placed in a file keeps the template's own name unless renamed.
      o->name = proto->name;
      if (auto ov = j.find("overrides"); ov != j.end() && ov->is_object()) {
        for (auto it = ov->begin(); it != ov->end(); ++it) {
          std::string path = it.key();
          std::string type;
          if (auto colon = path.rfind(':'); colon != std::string::npos) {
            type = path.substr(colon + 1);
            path = path.substr(0, colon);
          }
          SceneObject* target = path.empty() || path == "." ? o.get() : o->Find(path);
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
          ctx.path.push_back("overrides." + it.key());
          if (!comp) ctx.Fail("a path:Type of a component in the template", it.key());
          else pending.push_back({comp, &it.value(), ctx.path});
          ctx.path.pop_back();
        }
      }
    } else {
      o = SceneAccess::NewObject(j.value("name", std::string("Object")), IsRectJson(j));
    }
    if (j.contains("name") && j["name"].is_string()) o->name = j["name"].get<std::string>();
    if (j.contains("tag") && j["tag"].is_string()) o->tag = j["tag"].get<std::string>();
    if (j.contains("layer") && j["layer"].is_number_integer()) o->layer = j["layer"].get<int>();
    if (j.contains("active")) {
      if (j["active"].is_boolean()) SceneAccess::SetActiveSelf(o.get(), j["active"].get<bool>());
      else ctx.Fail("true or false", j["active"]);
    }
    ctx.path.push_back(o->name);
    LoadPlacement(j, o.get());
    if (auto c = j.find("components"); c != j.end()) AddComponents(*c, o.get());
    if (auto ch = j.find("children"); ch != j.end()) {
      if (!ch->is_array()) ctx.Fail("a list of children", *ch);
      else
        for (const Json& cj : *ch)
          if (auto child = Build(cj)) SceneAccess::AddChild(o.get(), std::move(child));
    }
    ctx.path.pop_back();
    return o;
  }

  void LoadAllFields() {
    for (auto& p : pending) {
      ctx.path = p.path;
      ctx.self = p.component->gameObject();
      const ComponentType* t = ComponentRegistry::Of(*p.component);
      if (t && p.json->is_object()) t->load(*p.json, *p.component, ctx);
      else if (!p.json->is_object()) ctx.Fail("an object of fields", *p.json);
    }
    ctx.path.clear();
    ctx.self = nullptr;
  }
};

bool ReadJsonFile(const std::string& file, Json& out) {
  std::ifstream in(file);
  if (!in) {
    Log::Error(file + ": can't be read");
    return false;
  }
  try {
    out = Json::parse(in, nullptr, true, /*ignore_comments=*/true);
  } catch (const std::exception& e) {
    Log::Error(file + ": not valid JSON: " + e.what());
    return false;
  }
  return true;
}

std::map<std::string, Ref<SceneObject>>& TemplateCache() {
  static std::map<std::string, Ref<SceneObject>> cache;
  return cache;
}

}  // namespace

bool LoadSceneJson(Scene& scene, const Json& json, const std::string& fileLabel) {
  FileLoad load(fileLabel);
  const Json* objects = &json;
  if (json.is_object()) {
    if (!json.contains("objects")) {
      load.ctx.Fail("{\"objects\": [...]}", json);
      return false;
    }
    objects = &json["objects"];
  }
  if (!objects->is_array()) {
    load.ctx.Fail("a list of objects", *objects);
    return false;
  }
  std::vector<std::unique_ptr<SceneObject>> built;
  for (const Json& oj : *objects)
    if (auto o = load.Build(oj)) {
      load.roots.push_back(o.get());
      built.push_back(std::move(o));
    }
  load.LoadAllFields();
  for (auto& o : built) {
    SceneObject* raw = o.get();
    SceneAccess::AddRoot(&scene, std::move(o));
    raw->transform()->SetLocalPosition(raw->transform()->localPosition());  // refresh caches
    Lifecycle::Activate(raw);
  }
  return load.ctx.errors == 0;
}

bool LoadSceneFile(Scene& scene, const std::string& file) {
  Json j;
  if (!ReadJsonFile(file, j)) return false;
  return LoadSceneJson(scene, j, file);
}

namespace Templates {

SceneObject* FromJson(const std::string& name, const Json& json, const std::string& fileLabel) {
  FileLoad load(fileLabel);
  std::unique_ptr<SceneObject> root = load.Build(json);
  if (!root) return nullptr;
  if (!json.contains("name")) root->name = name;
  SceneObject* raw = root.get();
  load.roots.push_back(raw);
  Scene* store = SceneManager::TemplateScene();
  auto& cache = TemplateCache();
  if (auto old = cache[name].Get()) SceneObject::DestroyImmediate(old);
  SceneAccess::AddRoot(store, std::move(root));
  cache[name] = Ref<SceneObject>(raw);  // before the fields: a template may name itself
  load.LoadAllFields();
  return raw;
}

SceneObject* Get(const std::string& name) {
  auto& cache = TemplateCache();
  if (auto it = cache.find(name); it != cache.end()) {
    if (SceneObject* o = it->second.Get()) return o;
  }
  std::string file = Paths::Asset("templates/" + name + ".json");
  std::ifstream probe(file);
  if (!probe) {
    Log::Error("no template named " + name + " (" + file + ")");
    return nullptr;
  }
  Json j;
  if (!ReadJsonFile(file, j)) return nullptr;
  return FromJson(name, j, file);
}

SceneObject* Create(const std::string& name, bool rect) {
  auto& cache = TemplateCache();
  if (auto old = cache[name].Get()) SceneObject::DestroyImmediate(old);
  auto root = SceneAccess::NewObject(name, rect);
  SceneObject* raw = root.get();
  SceneAccess::AddRoot(SceneManager::TemplateScene(), std::move(root));
  cache[name] = Ref<SceneObject>(raw);
  return raw;
}

}  // namespace Templates

void ClearTemplateCache() { TemplateCache().clear(); }

// ---------------------------------------------------------------- copying hierarchies

namespace detail {

namespace {
void CopyPlacement(const SceneObject* src, SceneObject* dst) {
  if (auto* sr = src->rectTransform()) {
    auto* dr = dst->rectTransform();
    dr->SetAnchors(sr->anchorMin(), sr->anchorMax());
    dr->SetPivot(sr->pivot());
    dr->SetSizeDelta(sr->sizeDelta());
    dr->SetAnchoredPosition(sr->anchoredPosition());
    Vec3 lp = dr->localPosition();
    lp.z = sr->localPosition().z;
    dr->SetLocalPosition(lp);
  } else {
    dst->transform()->SetLocalPosition(src->transform()->localPosition());
  }
  dst->transform()->SetLocalRotation(src->transform()->localRotation());
  dst->transform()->SetLocalScale(src->transform()->localScale());
}

std::unique_ptr<SceneObject> CloneNode(const SceneObject* src, CopyContext& ctx,
                                       std::vector<std::pair<const Component*, Component*>>& pairs) {
  auto dst = SceneAccess::NewObject(src->name, src->rectTransform() != nullptr);
  dst->tag = src->tag;
  dst->layer = src->layer;
  SceneAccess::SetActiveSelf(dst.get(), src->activeSelf());
  ctx.map[CopyContext::Key(src->id())] = dst.get();
  ctx.map[CopyContext::Key(src->transform()->id())] = dst->transform();
  for (auto& c : src->components()) {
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

void PlaceTree(SceneObject* o, const SceneObject* src) {
  CopyPlacement(src, o);
  size_t k = 0;
  for (auto& child : src->children()) {
    if (child->IsDestroying()) continue;
    PlaceTree(o->children()[k++].get(), child.get());
  }
}
}  // namespace

std::unique_ptr<SceneObject> CloneDetached(const SceneObject* original, CopyContext& ctx) {
  std::vector<std::pair<const Component*, Component*>> pairs;
  auto root = CloneNode(original, ctx, pairs);
  PlaceTree(root.get(), original);
  for (auto& [s, d] : pairs) ComponentRegistry::Of(*s)->copy(*s, *d, ctx);
  return root;
}

SceneObject* AdoptDetached(std::unique_ptr<SceneObject> root, SceneObject* parent, Scene* scene,
                           bool worldPositionStays) {
  SceneObject* raw = root.get();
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
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    raw->transform()->SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    raw->transform()->SetPosition(pos);
  } else {
    // Anchored placement depends on the new parent's rect: refresh the caches.
    raw->transform()->SetLocalScale(scale);
  }
  Ref<SceneObject> copy(raw);
  Lifecycle::Activate(raw);
  return copy.Get();  // none when its own callbacks destroyed it
}

}  // namespace detail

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

size_t detail::IndexOfComponent(const SceneObject* o, const Component* c) {
  for (size_t i = 0; i < o->components().size(); ++i)
    if (o->components()[i].get() == c) return i;
  return 0;
}

// ---------------------------------------------------------------- dumping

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
    if (c.get() == t) continue;
    const ComponentType* type = ComponentRegistry::Of(*c);
    Json cj = type ? type->dump(*c) : Json::object();
    cj["type"] = type ? type->name : "?";
    cj["enabled"] = c->enabled();
    comps.push_back(cj);
  }
  if (!comps.empty()) j["components"] = comps;
  Json children = Json::array();
  for (auto& ch : o->children()) children.push_back(DumpObject(ch.get()));
  if (!children.empty()) j["children"] = children;
  return j;
}

}  // namespace engine
