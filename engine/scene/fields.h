#pragma once
// The configured-field machinery. Every component lists its configured fields once:
//
//   template <class V> void Fields(V& v) { Base::Fields(v); v("speed", speed); v("target", target); }
//
// and that one list drives loading from authored JSON, copying (Instantiate, with
// reference remapping) and dumping. Plain records (list entries) list their fields the
// same way. Supported field types: bool, integers, float, double, std::string, enums with
// names (SCRIVLET_ENUM), Vec2/Vec3/Vec4, Quat, Color, Gradient, Rect, Asset<T>, Ref<T>,
// EventT<...>, records, std::vector of any of these.
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/asset.h"
#include "engine/scene/event.h"
#include "engine/scene/json_read.h"

namespace engine {

class SceneObject;
class Component;

struct EnumEntry {
  const char* name;
  int value;
};

// Declares the authored names of an enum's values, found by argument-dependent lookup:
//   SCRIVLET_ENUM(GameMode, {"TRACING", 0}, {"FOLLOWTHELINE", 1})
#define SCRIVLET_ENUM(E, ...)                                                  \
  inline std::span<const ::engine::EnumEntry> EnumEntries(E*) {                \
    static const ::engine::EnumEntry entries[] = {__VA_ARGS__};                \
    return entries;                                                            \
  }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* e) { EnumEntries(e); };

struct FieldProbe {
  template <class F>
  void operator()(const char*, F&) {}
};
template <class T>
concept Record = requires(T& t, FieldProbe& p) { t.Fields(p); } && !std::is_base_of_v<Object, T>;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<Asset<T>> : std::true_type {};
template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<EventT<A...>> : std::true_type {};

// Where loading is (file and path, for error messages) and how references are found.
struct LoadContext : JsonContext {
  SceneObject* self = nullptr;  // the object whose component is being loaded
  // Resolves an authored object reference (a path, or {"template": name}); null when
  // not found (the resolver logs).
  std::function<SceneObject*(const Json&, LoadContext&)> resolveObject;
  // Resolves an authored component reference to a component `accepts` takes (the field's
  // type); an explicit ":TypeName" in the reference narrows the choice further.
  std::function<Component*(const Json&, const std::function<bool(const Component*)>& accepts,
                           LoadContext&)>
      resolveComponent;
};

// Copying a hierarchy: maps every object and component of the source to its copy.
struct CopyContext {
  std::unordered_map<uint64_t, Object*> map;
  static uint64_t Key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
  Object* Mapped(ObjectId id) const {
    auto it = map.find(Key(id));
    return it == map.end() ? nullptr : it->second;
  }
};


// ---------------------------------------------------------------- loading

template <class T>
void LoadValue(const Json& j, T& out, LoadContext& ctx);

struct LoadVisitor {
  const Json& object;
  LoadContext& ctx;
  std::vector<std::string> seen;
  template <class F>
  void operator()(const char* name, F& field) {
    seen.emplace_back(name);
    auto it = object.find(name);
    if (it == object.end()) return;
    ctx.path.emplace_back(name);
    LoadValue(*it, field, ctx);
    ctx.path.pop_back();
  }
};

// Loads the fields of `target` from `j`, warning about keys that name no field (a typo in
// authored data would otherwise be silently ignored). `reserved` keys are skipped.
template <class T>
void LoadFields(const Json& j, T& target, LoadContext& ctx,
                std::initializer_list<const char*> reserved = {}) {
  if (!j.is_object()) {
    ctx.Fail("an object", j);
    return;
  }
  LoadVisitor v{j, ctx, {}};
  target.Fields(v);
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = std::find(v.seen.begin(), v.seen.end(), it.key()) != v.seen.end();
    for (const char* r : reserved) known = known || it.key() == r;
    if (!known) {
      ctx.path.push_back(it.key());
      Log::Warning(ctx.Where() + ": no such field");
      ctx.path.pop_back();
    }
  }
}

Vec4 LoadVec(const Json& j, int n, LoadContext& ctx, bool& ok);
bool LoadColorValue(const Json& j, Color& out, LoadContext& ctx);
void LoadGradientValue(const Json& j, Gradient& out, LoadContext& ctx);
void LoadEventBindings(const Json& j, std::vector<EventBinding>& out, LoadContext& ctx);

template <class T>
void LoadValue(const Json& j, T& out, LoadContext& ctx) {
  if constexpr (std::is_same_v<T, bool>) {
    if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer()) out = ReadInt64(j, 0, ctx) != 0;
    else ctx.Fail("true or false", j);
  } else if constexpr (NamedEnum<T>) {
    // A number must be one of the named values too: code switches over them and indexes
    // tables with them.
    for (const EnumEntry& e : EnumEntries(static_cast<T*>(nullptr)))
      if ((j.is_string() && j.get_ref<const std::string&>() == e.name) ||
          (j.is_number_integer() && j == e.value)) {
        out = static_cast<T>(e.value);
        return;
      }
    std::string names;
    for (const EnumEntry& e : EnumEntries(static_cast<T*>(nullptr)))
      names += (names.empty() ? "" : ", ") + std::string(e.name);
    ctx.Fail("one of " + names, j);
  } else if constexpr (std::is_enum_v<T>) {
    out = static_cast<T>(ReadInt(j, static_cast<int>(out), ctx));
  } else if constexpr (std::is_integral_v<T>) {
    const int before = ctx.errors;
    const int64_t v = ReadInt64(j, 0, ctx);
    if (ctx.errors != before) return;  // not a whole number: logged by the read
    if (std::in_range<T>(v)) out = static_cast<T>(v);
    else ctx.Fail("a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                      std::to_string(std::numeric_limits<T>::max()), j);
  } else if constexpr (std::is_floating_point_v<T>) {
    out = std::is_same_v<T, float> ? ReadFloat(j, out, ctx) : static_cast<T>(ReadDouble(j, out, ctx));
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_string()) out = j.get<std::string>();
    else ctx.Fail("a string", j);
  } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
    bool ok = true;
    Vec4 v = LoadVec(j, T::length(), ctx, ok);
    if (ok) for (int i = 0; i < T::length(); ++i) out[i] = v[i];
  } else if constexpr (std::is_same_v<T, Quat>) {
    // Authored as Euler angles in degrees ([x, y, z]) or a single z angle.
    if (j.is_number()) {
      out = ZRotation(ReadFloat(j, 0.0f, ctx));
    } else {
      bool ok = true;
      Vec4 v = LoadVec(j, 3, ctx, ok);
      if (ok) out = EulerDegrees(Vec3(v));
    }
  } else if constexpr (std::is_same_v<T, Color>) {
    LoadColorValue(j, out, ctx);
  } else if constexpr (std::is_same_v<T, Gradient>) {
    LoadGradientValue(j, out, ctx);
  } else if constexpr (std::is_same_v<T, Rect>) {
    bool ok = true;
    Vec4 v = LoadVec(j, 4, ctx, ok);
    if (ok) out = {v.x, v.y, v.z, v.w};
  } else if constexpr (IsAsset<T>::value) {
    if (j.is_null()) {
      out = T();
    } else if (j.is_string()) {
      out = T::Load(j.get<std::string>());
      if (!out) ctx.Fail("a loadable asset path", j);
    } else {
      ctx.Fail("an asset path", j);
    }
  } else if constexpr (IsRef<T>::value) {
    using Target = std::remove_pointer_t<decltype(std::declval<T>().Get())>;
    if (j.is_null()) {
      out = T();
    } else if constexpr (std::is_same_v<Target, SceneObject>) {
      out = T(ctx.resolveObject ? ctx.resolveObject(j, ctx) : nullptr);
    } else {
      Component* c = nullptr;
      if (ctx.resolveComponent)
        c = ctx.resolveComponent(
            j, [](const Component* x) { return dynamic_cast<const Target*>(x) != nullptr; }, ctx);
      out = T(dynamic_cast<Target*>(c));
    }
  } else if constexpr (IsEvent<T>::value) {
    LoadEventBindings(j, out.bindings, ctx);
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) {
      ctx.Fail("a list", j);
      return;
    }
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.path.push_back("[" + std::to_string(i) + "]");
      if constexpr (std::is_same_v<typename T::value_type, bool>) {
        bool b = false;
        LoadValue(j[i], b, ctx);
        out[i] = b;
      } else {
        LoadValue(j[i], out[i], ctx);
      }
      ctx.path.pop_back();
    }
  } else if constexpr (Record<T>) {
    LoadFields(j, out, ctx);
  } else {
    static_assert(sizeof(T) == 0, "this field type can't be configured");
  }
}

// ---------------------------------------------------------------- copying

template <class T>
void CopyValue(const T& src, T& dst, const CopyContext& ctx);

// Gathers the addresses of the destination's fields, then walks the source in the same
// order; both walks see the same types, so each address matches its field.
struct FieldAddressCollector {
  std::vector<void*> addresses;
  template <class F>
  void operator()(const char*, F& f) {
    addresses.push_back(&f);
  }
};
struct CopyVisitor {
  const std::vector<void*>& dst;
  const CopyContext& ctx;
  size_t i = 0;
  template <class F>
  void operator()(const char*, F& f) {
    CopyValue(f, *static_cast<F*>(dst[i++]), ctx);
  }
};

template <class T>
void CopyFields(const T& src, T& dst, const CopyContext& ctx) {
  FieldAddressCollector c;
  dst.Fields(c);
  CopyVisitor v{c.addresses, ctx};
  const_cast<T&>(src).Fields(v);
}

template <class T>
void CopyValue(const T& src, T& dst, const CopyContext& ctx) {
  if constexpr (IsRef<T>::value) {
    using Target = std::remove_pointer_t<decltype(std::declval<T>().Get())>;
    if (Object* m = ctx.Mapped(src.id())) dst = T(dynamic_cast<Target*>(m));
    else dst = src;  // points outside the copied hierarchy: keep it
  } else if constexpr (IsEvent<T>::value) {
    dst.bindings = src.bindings;
    for (auto& b : dst.bindings) {
      CopyValue(b.target, b.target, ctx);
      if (auto* r = std::get_if<Ref<SceneObject>>(&b.arg)) CopyValue(*r, *r, ctx);
    }
  } else if constexpr (IsVector<T>::value) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
      if constexpr (std::is_same_v<typename T::value_type, bool>) dst[i] = src[i];
      else CopyValue(src[i], dst[i], ctx);
    }
  } else if constexpr (Record<T>) {
    dst = src;  // copies everything, then remaps the fields that hold references
    CopyFields(src, dst, ctx);
  } else {
    dst = src;
  }
}

// ---------------------------------------------------------------- dumping

template <class T>
Json DumpValue(const T& v);

struct DumpVisitor {
  Json& out;
  template <class F>
  void operator()(const char* name, F& f) {
    out[name] = DumpValue(f);
  }
};

template <class T>
Json DumpFields(const T& target) {
  Json j = Json::object();
  DumpVisitor v{j};
  const_cast<T&>(target).Fields(v);
  return j;
}

std::string DescribeRef(ObjectId id);
Json DumpEventBindings(const std::vector<EventBinding>& b);

template <class T>
Json DumpValue(const T& v) {
  if constexpr (NamedEnum<T>) {
    for (const EnumEntry& e : EnumEntries(static_cast<T*>(nullptr)))
      if (e.value == static_cast<int>(v)) return e.name;
    return static_cast<int>(v);
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<int>(v);
  } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return v;
  } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
    Json a = Json::array();
    for (int i = 0; i < T::length(); ++i) a.push_back(v[i]);
    return a;
  } else if constexpr (std::is_same_v<T, Quat>) {
    Vec3 e = ToEulerDegrees(v);
    return Json::array({e.x, e.y, e.z});
  } else if constexpr (std::is_same_v<T, Color>) {
    return Json::array({v.r, v.g, v.b, v.a});
  } else if constexpr (std::is_same_v<T, Rect>) {
    return Json::array({v.x, v.y, v.width, v.height});
  } else if constexpr (std::is_same_v<T, Gradient>) {
    Json c = Json::array(), a = Json::array();
    for (auto& k : v.colorKeys) c.push_back({{"color", DumpValue(k.color)}, {"time", k.time}});
    for (auto& k : v.alphaKeys) a.push_back({{"alpha", k.alpha}, {"time", k.time}});
    return {{"colors", c}, {"alphas", a}};
  } else if constexpr (IsAsset<T>::value) {
    return v ? Json(v.path()) : Json(nullptr);
  } else if constexpr (IsRef<T>::value) {
    return v ? Json(DescribeRef(v.id())) : Json(nullptr);
  } else if constexpr (IsEvent<T>::value) {
    return DumpEventBindings(v.bindings);
  } else if constexpr (IsVector<T>::value) {
    Json a = Json::array();
    for (const auto& e : v) {
      if constexpr (std::is_same_v<typename T::value_type, bool>) a.push_back(static_cast<bool>(e));
      else a.push_back(DumpValue(e));
    }
    return a;
  } else if constexpr (Record<T>) {
    return DumpFields(v);
  } else {
    static_assert(sizeof(T) == 0, "this field type can't be dumped");
  }
}

}  // namespace engine
