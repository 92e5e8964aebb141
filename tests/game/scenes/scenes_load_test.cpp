// Every scene the game ships (assets/scenes/*.json) loads headless and runs its first
// second without a single warning or error in the log: a renamed template, a field the
// components no longer have or a broken reference shows up here, whichever screen it is on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "game/game.h"
#include "tests/support/headless.h"

namespace {

using namespace engine;

std::vector<std::string> ShippedScenes() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(SCRIVLET_SOURCE_DIR) + "/assets/scenes"))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ShippedScene : public testsupport::HeadlessTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedScene, LoadsAndRunsWithoutAWarning) {
  ASSERT_TRUE(headless.Start(testsupport::kSmallWidth, testsupport::kSmallHeight));
  scrivlet::RegisterGameComponents();
  LogCapture log;
  // Entered as the game does: after the main menu, which brings the persistent catalogues,
  // and with an item chosen for the tracing screen, as the album does.
  ASSERT_TRUE(SceneManager::LoadScene("Main"));
  Frames(2);
  ASSERT_TRUE(scrivlet::SelectTracingItem("Uppercase:0"));
  ASSERT_TRUE(SceneManager::LoadScene(GetParam()));
  Run(1.0f);
  for (const LogLine& line : log.Lines())
    EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedScene, ::testing::ValuesIn(ShippedScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
