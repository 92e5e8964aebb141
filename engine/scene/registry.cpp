/*
 * Keeps the table of component types and finds them by name or C++ type, so that authored data can
 * name components and call their handlers. One list owns the entries and two maps point into it;
 * lookups give null when nothing matches. InvokeBinding goes from an event's target to its dynamic
 * type and from there to the handler.
 */
#include "engine/scene/registry.h"

#include <vector>

#include "engine/scene/scene_object.h"

namespace engine {
namespace {
struct Tables {
  std::vector<std::unique_ptr<ComponentType>> all;
  std::unordered_map<std::string, ComponentType*> byName;
  std::unordered_map<std::type_index, ComponentType*> byType;
};
Tables& T() {
  static Tables t;
  return t;
}
}  // namespace

// Walks from this type up through its bases and stops at the first match, so a derived type's
// handler hides a base's handler of the same name.
const HandlerFn* ComponentType::FindHandler(std::string_view handler) const {
  for (const ComponentType* t = this; t; t = t->base) {
    auto it = t->handlers.find(handler);
    if (it != t->handlers.end()) return &it->second;
  }
  return nullptr;
}

bool ComponentType::IsA(const ComponentType& other) const {
  for (const ComponentType* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> t) {
  auto& tables = T();
  // A known name is overwritten in place, because the base pointers of other types may hold the
  // entry's address.
  auto existing = tables.byName.find(t->name);
  if (existing != tables.byName.end()) {
    // Registering again keeps the handlers already bound (the list may run twice).
    t->handlers.merge(existing->second->handlers);
    *existing->second = std::move(*t);
    tables.byType[existing->second->type] = existing->second;
    return *existing->second;
  }
  ComponentType* raw = t.get();
  tables.all.push_back(std::move(t));
  tables.byName[raw->name] = raw;
  tables.byType[raw->type] = raw;
  return *raw;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  auto& m = T().byName;
  auto it = m.find(std::string(name));
  return it == m.end() ? nullptr : it->second;
}
const ComponentType* ComponentRegistry::Find(const std::type_index& type) {
  auto& m = T().byType;
  auto it = m.find(type);
  return it == m.end() ? nullptr : it->second;
}
ComponentType* ComponentRegistry::FindMutable(const std::type_index& type) {
  auto& m = T().byType;
  auto it = m.find(type);
  return it == m.end() ? nullptr : it->second;
}
// typeid yields the most derived type, so a subclass that isn't registered itself gives null, not
// its base's entry.
const ComponentType* ComponentRegistry::Of(const Component& c) { return Find(typeid(c)); }
size_t ComponentRegistry::Count() { return T().all.size(); }
// Frees the types, so ComponentType pointers obtained earlier must not be used afterwards.
void ComponentRegistry::Clear() {
  auto& t = T();
  t.byName.clear();
  t.byType.clear();
  t.all.clear();
}

// An argument authored in the binding wins; the event's own value is passed only when the binding
// holds none.
void InvokeBinding(const EventBinding& b, const EventArg& dynamicArg) {
  Component* target = b.target.Get();
  if (!target) {
    Log::Warning("event handler " + b.handler + " has no target");
    return;
  }
  const ComponentType* type = ComponentRegistry::Of(*target);
  const HandlerFn* fn = type ? type->FindHandler(b.handler) : nullptr;
  if (!fn) {
    Log::Warning("no handler " + b.handler + " on " + (type ? type->name : std::string("component")) +
                 " of " + target->name());
    return;
  }
  (*fn)(*target, std::holds_alternative<std::monostate>(b.arg) ? dynamicArg : b.arg);
}

}  // namespace engine
