#pragma once
// The engine as the tests run it: headless (the off-screen renderer at a fixed step, sound
// on the silent device), its store in a temporary directory of its own, and on the way out
// every process-wide state put back, so the next test starts as a fresh process would.
//
//   HeadlessEngine headless;                 // or derive the fixture from HeadlessTest
//   ASSERT_TRUE(headless.Start(320, 180));   // small: this test checks logic, not pixels
//   ...
//   headless.Restart();                      // a new process on the same store
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/engine.h"

namespace testsupport {

// The reference screen: tests of layout or pixels run at this size.
inline constexpr int kFullWidth = 1920, kFullHeight = 1080;
// A small screen of the same shape for tests of logic only: drawing is most of a headless
// frame's cost and grows with the pixels.
inline constexpr int kSmallWidth = 320, kSmallHeight = 180;
// The frame step of a headless run.
inline constexpr float kStep = 1.0f / 60.0f;

// Options for a headless engine of `width` x `height` pixels keeping its store in
// `dataDir`; `audio` opens the silent sound device (sources play, nobody hears them).
engine::EngineOptions HeadlessOptions(int width, int height, const std::string& dataDir, bool audio = true);

// A new, empty directory under the system's temporary directory (named after `label`,
// the process and a counter), removed with everything in it when this goes.
class TempDir {
 public:
  explicit TempDir(const std::string& label = "test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Puts back everything a test may leave in the process: the engine shut down (scenes,
// templates, routines, physics, sound, the store closed), the clocks, input and pointer
// state, the screen, and the game's own statics (the selected catalogue and item, the
// game mode, the screens' current instances). Safe to call at any time, also without an
// engine running.
void ResetProcessState();

// The headless engine of one test, on one temporary data directory. Stop (and the
// destructor) flushes the store, shuts the engine down and resets the process; Start
// again on the same directory is a restart.
class HeadlessEngine {
 public:
  explicit HeadlessEngine(const std::string& label = "test");
  ~HeadlessEngine();
  HeadlessEngine(const HeadlessEngine&) = delete;
  HeadlessEngine& operator=(const HeadlessEngine&) = delete;

  // Starts the engine (stopping a running one first). False when the screen can't be
  // opened.
  bool Start(int width, int height, bool audio = true);
  // As above with options of the caller's; an empty dataDir becomes this engine's.
  bool Start(engine::EngineOptions options);
  // The process ends and a new one starts on the same store, with the last options.
  bool Restart();
  void Stop();

  const engine::EngineOptions& options() const { return options_; }
  const TempDir& dataDir() const { return dir_; }

 private:
  TempDir dir_;
  engine::EngineOptions options_;
};

// A fixture whose tests each get a HeadlessEngine (not started: SetUp of the derived
// fixture, or the test, starts it at the size it needs) and a reset process afterwards.
class HeadlessTest : public ::testing::Test {
 protected:
  void TearDown() override { headless.Stop(); }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Frame(kStep);
  }
  // Runs frames for about `seconds`.
  static void Run(float seconds) { Frames(static_cast<int>(seconds / kStep + 0.5f)); }

  HeadlessEngine headless;
};

// The same for one test body: resets the process when made and when it goes, also when
// an assertion returns early.
struct ProcessStateGuard {
  ProcessStateGuard() { ResetProcessState(); }
  ~ProcessStateGuard() { ResetProcessState(); }
  ProcessStateGuard(const ProcessStateGuard&) = delete;
  ProcessStateGuard& operator=(const ProcessStateGuard&) = delete;
};

// For tests that use the engine's parts without starting it (scenes built by hand, the
// clocks advanced by the test): the process is reset before and after each test.
class ProcessStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProcessState(); }
  void TearDown() override { ResetProcessState(); }
};

}  // namespace testsupport
