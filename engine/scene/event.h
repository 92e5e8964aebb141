#pragma once
// Authored events: a list of bindings (target component, handler name, optional argument)
// that, for example, a button's click runs, plus listeners added from code. Handlers are
// registered by name with their component type (see registry.h).
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Component;
class SceneObject;

using EventArg = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>>;

struct EventBinding {
  Ref<Component> target;
  std::string handler;
  EventArg arg;
};

// Runs one binding; defined with the registry. Logs and skips a binding whose handler is
// not registered for the target's type.
void InvokeBinding(const EventBinding& binding, const EventArg& dynamicArg);

template <class... A>
class EventT {
 public:
  std::vector<EventBinding> bindings;

  int AddListener(std::function<void(A...)> fn) {
    listeners_.push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(A... args) const {
    // Copies guard against a handler that changes the lists while they run.
    auto bound = bindings;
    EventArg dynamic;
    if constexpr (sizeof...(A) == 1) {
      using First = std::tuple_element_t<0, std::tuple<A...>>;
      if constexpr (std::is_constructible_v<EventArg, First>) dynamic = EventArg(args...);
    }
    for (const auto& b : bound) InvokeBinding(b, dynamic);
    auto listeners = listeners_;
    for (auto& l : listeners) l.second(args...);
  }

 private:
  std::vector<std::pair<int, std::function<void(A...)>>> listeners_;
  int nextId_ = 1;
};

using Event = EventT<>;

}  // namespace engine
