#pragma once
// The component on a catalogue entry's template that knows the entry's index. A catalogue
// numbers its templates when it is created; what the item is (a traceable letter or
// figure) belongs to the subsystem that plays it, so the catalogue sees only this part.
#include "engine/scene/component.h"

namespace scrivlet {

class CatalogueItem : public engine::Component {
 public:
  int ID = 0;
};

}  // namespace scrivlet
