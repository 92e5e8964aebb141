// The scrivlet binary as a headless runner: frames, input file, data dir, dumped prefs.
#include <gtest/gtest.h>

#include "tests/support/run_scrivlet.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/storage/preference_store.h"

namespace {

using testsupport::RunScrivlet;

// Runs the built program through RunScrivlet and judges it by its exit code, its output, its error
// text and the files it leaves behind. One test follows a data directory across runs: the first
// run creates it, the test writes preferences into it directly, and a second run has to dump them.
// The other feeds in options that must be refused with code 2 and a message naming the problem.
// Directory names carry the process id, so test processes running side by side don't share data.
TEST(Cli, HeadlessRunWritesScreenshotsAndRejectsBadOptions) {
  auto dir = std::filesystem::temp_directory_path() / ("scrivlet-cli-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  int code = -1;
  RunScrivlet("--headless --frames 3 --data-dir " + dir.string() + " --screenshot-at 2:" + (dir / "a.png").string(), &code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "a.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite"));

  {
    // The inner scope destroys the store before the program is started again on the same
    // directory, so the two never hold it at the same time.
    engine::PreferenceStore store(dir.string());
    store.SetInt("Scrivlet-Uppercase-Shape-0-Stars", 3);
    store.SetString("Scrivlet-Uppercase-Shape-0-Compound--1-Path-1-2", "1,0.5,0,1");
  }
  std::string dump = RunScrivlet("--headless --frames 1 --dump-prefs --data-dir " + dir.string(), &code);
  EXPECT_EQ(code, 0);
  // The newline is part of the search, so the value must end there: a dump of 30 would not match
  // 3.
  EXPECT_NE(dump.find("Scrivlet-Uppercase-Shape-0-Stars=3\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Scrivlet-Uppercase-Shape-0-Compound--1-Path-1-2=1,0.5,0,1\n"), std::string::npos) << dump;

  for (const char* bad : {"--frames", "--frames -3", "--size 10", "--screenshot-at 5", "--wat"}) {
    RunScrivlet(bad, &code);
    EXPECT_EQ(code, 2) << bad;
  }
  std::filesystem::remove_all(dir);
}

TEST(Cli, RefusesWhatWouldQuietlyRunSomethingElse) {
  auto dir = std::filesystem::temp_directory_path() / ("scrivlet-cli-refuse-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The trailing space lets each case append its own option. Two frames keep the run short if a
  // bad option is ever accepted.
  const std::string run = "--headless --frames 2 --data-dir " + dir.string() + " ";
  struct Case {
    std::string args;
    const char* said;
  };
  // Each text is searched for as a substring, so a case can stop before a part that may change, as
  // "Uppercase has " does before the rest of its message.
  const Case cases[] = {
      {"--headless --frames 1 --data-dir ''", "scrivlet: --data-dir needs a value, not an empty one\n"},
      {run + "--input ''", "scrivlet: --input needs a value, not an empty one\n"},
      {run + "--trace Foo:0",
       "scrivlet: --trace Foo:0: there is no catalogue Foo (the catalogues are Uppercase, Lowercase, Numbers, Shapes)"},
      {run + "--trace Uppercase:0x", "scrivlet: --trace needs CATALOGUE:INDEX, e.g. Uppercase:0 (got \"Uppercase:0x\")"},
      {run + "--trace Uppercase:-1", "scrivlet: --trace needs CATALOGUE:INDEX"},
      {run + "--trace Uppercase:", "scrivlet: --trace needs CATALOGUE:INDEX"},
      {run + "--trace Uppercase", "scrivlet: --trace needs CATALOGUE:INDEX"},
      {run + "--trace Uppercase:999", "scrivlet: --trace Uppercase:999: Uppercase has "},
      {run + "--step 0.5s", "scrivlet: --step needs seconds between 0 and 1"},
      {run + "--input " + (dir / "missing.json").string(), "can't be played"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    int code = -1;
    std::string errors;
    std::string out = RunScrivlet(c.args, &code, &errors);
    EXPECT_EQ(code, 2);
    EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
  }

  // The last item of a catalogue is still there.
  int code = -1;
  // Index 9 is the tenth item counting from 0, so a range check that is one too strict would exit
  // with 2 here.
  std::string out = RunScrivlet(run + "--print-scenes --trace Numbers:9", &code);
  EXPECT_EQ(code, 0);
  EXPECT_NE(out.find("scene Game\n"), std::string::npos) << out;
  std::filesystem::remove_all(dir);
}

}  // namespace
