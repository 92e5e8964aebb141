#pragma once
// A word or sentence traced letter by letter. Only what single items need of it is here
// for now: the session checks for one and otherwise traces the item on its own.
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace scrivlet {

class Shape;

class CompoundShape : public engine::Component {
 public:
  std::string text;
  std::vector<engine::Ref<Shape>> shapes;
  template <class V>
  void Fields(V& v) {
    v("text", text);
  }
};

}  // namespace scrivlet
