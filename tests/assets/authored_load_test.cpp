// Every authored scene and template loads cleanly. A broken file still loads (the loader
// logs and skips the broken value), so without this a misspelt field, a dangling path, or
// a template instance whose override names a child or component the template does not
// have would show only as a log line at run time and a screen that quietly lacks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/platform/engine.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "game/game.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

const fs::path kAssets = fs::path(SCRIVLET_SOURCE_DIR) / "assets";

std::vector<fs::path> JsonFilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Problems(const LogCapture& log) {
  std::string s;
  for (auto& line : log.Lines())
    if (line.level != LogLevel::Info) s += "\n  " + line.text;
  return s;
}

// Names of every object below `o` that a copy renamed: an authored instance must keep
// the name it is given (scripts and code find objects by their paths).
void CollectClones(const SceneObject* o, std::vector<std::string>& out) {
  if (o->name.find("(Clone)") != std::string::npos) out.push_back(o->name);
  for (auto& child : o->children()) CollectClones(child.get(), out);
}

class AuthoredData : public ::testing::Test {
 protected:
  void SetUp() override {
    data = fs::temp_directory_path() / ("scrivlet-authored-" + std::to_string(::getpid()));
    EngineOptions o;
    o.headless = true;
    o.width = 960;
    o.height = 540;
    o.dataDir = data.string();
    ASSERT_TRUE(Engine::Init(o));
    scrivlet::RegisterGameComponents();  // with the catalogue templates the scenes name
  }
  void TearDown() override {
    Engine::Shutdown();
    ClearTemplateCache();
    fs::remove_all(data);
  }
  fs::path data;
};

TEST_F(AuthoredData, EveryTemplateLoadsWithNothingLogged) {
  const auto files = JsonFilesIn(kAssets / "templates");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    LogCapture log;
    EXPECT_NE(Templates::Get(file.stem().string()), nullptr) << file.filename();
    EXPECT_EQ(Problems(log), "") << file.filename();
  }
}

TEST_F(AuthoredData, EverySceneLoadsWithNothingLoggedAndNoCopyRenamed) {
  const auto files = JsonFilesIn(kAssets / "scenes");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    // Loaded into a store that runs no callbacks: this is about the file, not the screen.
    Scene store(file.stem().string(), Scene::Kind::Templates);
    LogCapture log;
    EXPECT_TRUE(LoadSceneFile(store, file.string())) << file.filename();
    EXPECT_EQ(Problems(log), "") << file.filename();
    std::vector<std::string> clones;
    for (auto& root : store.roots()) CollectClones(root.get(), clones);
    EXPECT_TRUE(clones.empty()) << file.filename() << ": " << testing::PrintToString(clones);
  }
}

}  // namespace
