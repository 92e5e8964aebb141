#pragma once
// Receives pointer clicks on one carousel item and calls its listeners. The carousel adds
// one to every item when it sets up.
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/event_system.h"

namespace scrivlet {

class ScrollSnapItemClick : public engine::Component, public engine::IPointerClickHandler {
 public:
  // Returns an id for RemoveListener.
  int AddListener(std::function<void()> fn) {
    listeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
  }
  size_t listenerCount() const { return listeners_.size(); }

  void OnPointerClick(engine::PointerEventData&) override { Click(); }
  // Calls the listeners as a click would.
  void Click() {
    auto copy = listeners_;  // a listener may rebuild the carousel
    for (auto& l : copy) l.second();
  }

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextId_ = 1;
};

}  // namespace scrivlet
