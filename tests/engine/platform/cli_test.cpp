// The scrivlet binary as a headless runner: frames, input file, data dir, dumped prefs.
#include <gtest/gtest.h>

#include "tests/support/run_scrivlet.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/storage/preference_store.h"

namespace {

using testsupport::RunScrivlet;

TEST(Cli, HeadlessRunWritesScreenshotsAndRejectsBadOptions) {
  auto dir = std::filesystem::temp_directory_path() / ("scrivlet-cli-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  int code = -1;
  RunScrivlet("--headless --frames 3 --data-dir " + dir.string() + " --screenshot-at 2:" + (dir / "a.png").string(), &code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "a.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite"));

  {
    engine::PreferenceStore store(dir.string());
    store.SetInt("Scrivlet-Uppercase-Shape-0-Stars", 3);
    store.SetString("Scrivlet-Uppercase-Shape-0-Compound--1-Path-1-2", "1,0.5,0,1");
  }
  std::string dump = RunScrivlet("--headless --frames 1 --dump-prefs --data-dir " + dir.string(), &code);
  EXPECT_EQ(code, 0);
  EXPECT_NE(dump.find("Scrivlet-Uppercase-Shape-0-Stars=3\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Scrivlet-Uppercase-Shape-0-Compound--1-Path-1-2=1,0.5,0,1\n"), std::string::npos) << dump;

  for (const char* bad : {"--frames", "--frames -3", "--size 10", "--screenshot-at 5", "--wat"}) {
    RunScrivlet(bad, &code);
    EXPECT_EQ(code, 2) << bad;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
