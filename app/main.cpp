// Scrivlet's entry point: the desktop game, or a headless run for tests and screenshots.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/platform/engine.h"
#include "engine/platform/input_script.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/storage/preference_store.h"
#include "game/game.h"

namespace {

// Where the objects named `prefix...` are on screen, for scripts that click and drag on them.
void PrintPositions(const std::string& prefix) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  // Inactive ones too: a stroke's later checkpoints only switch on as it is traced.
  engine::SceneManager::ForEachObject(true, [&](engine::SceneObject* o) {
    if (o->name.rfind(prefix, 0) != 0) return true;
    std::string path = o->name;
    for (engine::SceneObject* p = o->parent(); p; p = p->parent()) path = p->name + "/" + path;
    engine::Vec3 s = cam->ScreenCentreOf(o);
    std::printf("%s %d %d\n", path.c_str(),
                static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(engine::Screen::height - s.y)));
    return true;
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  scrivlet::AppOptions app;
  std::string error;
  if (!scrivlet::ParseOptions(args, app, error)) {
    std::fprintf(stderr, "scrivlet: %s\n%s", error.c_str(), scrivlet::Usage());
    return 2;
  }
  if (app.help) {
    std::fputs(scrivlet::Usage(), stdout);
    return 0;
  }
  // A script that can't be played would leave a scripted run waiting for input that never
  // comes: refuse it now (its problems are logged above).
  if (!app.engine.inputScript.empty() && !engine::InputScript().LoadFile(app.engine.inputScript)) {
    std::fprintf(stderr, "scrivlet: --input %s can't be played\n", app.engine.inputScript.c_str());
    return 2;
  }
  // The start scene is loaded once the game's component types are registered: loaded by
  // Init, its game components would not be known yet.
  std::string startScene = std::exchange(app.engine.startScene, std::string());
  if (!engine::Engine::Init(app.engine)) return 1;
  if (app.printScenes)
    engine::SceneManager::OnSceneLoaded([](engine::Scene& scene) {
      std::printf("scene %s\n", scene.name().c_str());
      std::fflush(stdout);  // read live by scripts waiting for a screen
    });
  if (!scrivlet::StartGame(app.trace, &error)) {
    std::fprintf(stderr, "scrivlet: %s\n", error.c_str());
    engine::Engine::Shutdown();
    return 2;
  }
  if (engine::SceneManager::ActiveSceneName() == "Untitled" && !startScene.empty())
    engine::SceneManager::LoadScene(startScene);
  int code = engine::Engine::Run();
  if (app.dumpPrefs) {
    engine::PreferenceStore::Instance().Flush();
    for (const auto& e : engine::PreferenceStore::Instance().Entries()) {
      std::visit(
          [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) std::printf("%s=%s\n", e.key.c_str(), v.c_str());
            else if constexpr (std::is_same_v<V, int>) std::printf("%s=%d\n", e.key.c_str(), v);
            else std::printf("%s=%g\n", e.key.c_str(), static_cast<double>(v));
          },
          e.value);
    }
  }
  if (!app.printPositions.empty()) PrintPositions(app.printPositions);
  engine::Engine::Shutdown();
  return code;
}
