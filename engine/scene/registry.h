#pragma once
// The explicit component registry: every component type is registered by name in one list
// (RegisterEngineComponents, RegisterGameComponents) — no self-registering statics. A
// registration carries the type's factory, its field list (for loading, copying and
// dumping) and the event handlers authored data may bind to.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace engine {

using HandlerFn = std::function<void(Component&, const EventArg&)>;

struct ComponentType {
  std::string name;
  std::type_index type{typeid(void)};
  const ComponentType* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;
  std::function<void(const Json&, Component&, LoadContext&)> load;
  std::function<void(const Component&, Component&, const CopyContext&)> copy;
  std::function<Json(const Component&)> dump;
  std::map<std::string, HandlerFn, std::less<>> handlers;

  // The handler of this type or of its registered bases.
  const HandlerFn* FindHandler(std::string_view handler) const;
  bool IsA(const ComponentType& other) const;
};

namespace detail {
template <class Arg>
bool ArgAs(const EventArg& a, Arg& out) {
  using D = std::decay_t<Arg>;
  if constexpr (std::is_same_v<D, float>) {
    if (auto* f = std::get_if<float>(&a)) { out = *f; return true; }
    if (auto* i = std::get_if<int>(&a)) { out = static_cast<float>(*i); return true; }
  } else if constexpr (std::is_same_v<D, int>) {
    if (auto* i = std::get_if<int>(&a)) { out = *i; return true; }
    if (auto* f = std::get_if<float>(&a)) { out = static_cast<int>(*f); return true; }
  } else if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&a)) { out = *b; return true; }
    if (auto* i = std::get_if<int>(&a)) { out = *i != 0; return true; }
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&a)) { out = *s; return true; }
  } else if constexpr (std::is_same_v<D, SceneObject*>) {
    if (auto* r = std::get_if<Ref<SceneObject>>(&a)) { out = r->Get(); return true; }
    if (std::holds_alternative<std::monostate>(a)) { out = nullptr; return true; }
  } else if constexpr (std::is_same_v<D, Ref<SceneObject>>) {
    if (auto* r = std::get_if<Ref<SceneObject>>(&a)) { out = *r; return true; }
  }
  return false;
}
}  // namespace detail

class ComponentRegistry {
 public:
  template <class T, class Base = void>
  static ComponentType& Register(const std::string& name) {
    auto t = std::make_unique<ComponentType>();
    t->name = name;
    t->type = typeid(T);
    if constexpr (!std::is_void_v<Base>) t->base = Find(typeid(Base));
    t->create = [] { return std::make_unique<T>(); };
    t->load = [](const Json& j, Component& c, LoadContext& ctx) {
      LoadFields(j, static_cast<T&>(c), ctx, {"type", "enabled"});
    };
    t->copy = [](const Component& s, Component& d, const CopyContext& ctx) {
      CopyFields(static_cast<const T&>(s), static_cast<T&>(d), ctx);
    };
    t->dump = [](const Component& c) { return DumpFields(static_cast<const T&>(c)); };
    return Add(std::move(t));
  }

  // Binds a handler name to a member function taking no argument or one of bool, int,
  // float, std::string, SceneObject*.
  template <class T, class... Args>
  static void Handler(const std::string& name, void (T::*fn)(Args...)) {
    ComponentType* t = FindMutable(typeid(T));
    if (!t) {
      Log::Error("handler " + name + " registered before its component type");
      return;
    }
    static_assert(sizeof...(Args) <= 1, "handlers take at most one argument");
    t->handlers[name] = [fn, name](Component& c, const EventArg& arg) {
      if constexpr (sizeof...(Args) == 0) {
        (static_cast<T&>(c).*fn)();
      } else {
        std::tuple<std::decay_t<Args>...> a{};
        if (!detail::ArgAs(arg, std::get<0>(a))) {
          Log::Warning("handler " + name + " called with an argument of the wrong kind");
          return;
        }
        (static_cast<T&>(c).*fn)(std::get<0>(a));
      }
    };
  }

  static const ComponentType* Find(std::string_view name);
  static const ComponentType* Find(const std::type_index& type);
  static const ComponentType* Of(const Component& c);
  static size_t Count();
  // Drops every registration (tests that register their own types start clean).
  static void Clear();

 private:
  static ComponentType& Add(std::unique_ptr<ComponentType> t);
  static ComponentType* FindMutable(const std::type_index& type);
};

// Registers the engine's own components (transforms, render, UI, physics ...). Safe to call
// more than once.
void RegisterEngineComponents();

}  // namespace engine
