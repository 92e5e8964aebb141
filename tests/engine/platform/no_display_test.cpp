// Started on a machine with no display, the game says so and stops, instead of running on
// in a window nobody can see.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

TEST(NoDisplay, TheGameSaysThereIsNoDisplayAndStops) {
  auto data = std::filesystem::temp_directory_path() / ("scrivlet-nodisplay-" + std::to_string(::getpid()));
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy " +
                    std::string(SCRIVLET_BINARY) + " --frames 30 --data-dir " + data.string() + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  std::string out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  EXPECT_NE(out.find("there is no display"), std::string::npos) << out;
  std::filesystem::remove_all(data);
}

}  // namespace
