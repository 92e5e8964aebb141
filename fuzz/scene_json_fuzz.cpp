// Scene and template files (assets/scenes, assets/templates) through the loader: the input
// is loaded as a scene when it has "objects", else as a template that is then copied into
// the scene; one frame runs so that the components' first callbacks see what was loaded.
#include <string>

#include "engine/platform/engine.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "fuzz/fuzz_engine.h"

using namespace engine;

namespace {
Json g_input;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::StartEngine();
  static const bool registered = [] {
    SceneManager::RegisterScene("FuzzScene", [](Scene& s) {
      if (g_input.is_object() && g_input.contains("objects")) {
        LoadSceneJson(s, g_input, "fuzz.json");
      } else if (SceneObject* t = Templates::FromJson("FuzzTemplate", g_input, "fuzz.json")) {
        Instantiate(t);
      }
    });
    return true;
  }();
  (void)registered;
  // Read as the loader reads files: comments allowed.
  g_input = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (g_input.is_discarded()) return 0;
  SceneManager::LoadScene("FuzzScene");
  Engine::Frame(1.0f / 60);
  return 0;
}
