// Input scripts (--input FILE): loaded and replayed for a few frames over a small scene with
// a camera and a named object, so that screen, world and object points all resolve.
#include "engine/platform/engine.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "fuzz/fuzz_engine.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::StartEngine();
  static const bool stage = [] {
    SceneManager::RegisterScene("FuzzStage", [](Scene& s) {
      LoadSceneJson(s, Json::parse(R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 1}]},
        {"name": "Target", "transform": {"position": [0.5, 0.25, 0]}}]})"),
                    "stage");
    });
    return SceneManager::LoadScene("FuzzStage");
  }();
  (void)stage;
  // Read as --input reads its file: comments allowed.
  Json script = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (script.is_discarded()) return 0;
  Engine::UseInputScript(script, "fuzz.json");
  // A script's times are the engine's clock, which keeps running from input to input: the
  // first frame fires everything already due, the next ones what comes in the next second.
  for (int i = 0; i < 5; ++i) Engine::Frame(0.25f);
  return 0;
}
