#pragma once
// The logo screen: its animation's closing event hands over to the next scene (the main
// menu), directly, without the loader's fade.
#include <string>

#include "engine/scene/component.h"

namespace scrivlet {

class Logo : public engine::Component {
 public:
  std::string nextSceneName;

  template <class V>
  void Fields(V& v) {
    v("nextSceneName", nextSceneName);
  }

  void LoadScene();
};

}  // namespace scrivlet
