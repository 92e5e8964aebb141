// The real binary traces a scripted A headless and is killed with SIGKILL (no clean close,
// no exit hooks) the moment it logs that the result is saved. The next start must find the
// whole result: stars, the unlock and every stroke colour, and no damaged store.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/preference_store.h"

namespace durabilitytest {
namespace {

using engine::PreferenceStore;
namespace fs = std::filesystem;

// Starts the binary with its stderr on a pipe; returns the pid and the pipe's read end.
pid_t Start(const std::vector<std::string>& args, int& errRead) {
  int err[2];
  if (pipe(err) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    dup2(err[1], STDERR_FILENO);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    close(err[0]);
    close(err[1]);
    close(devnull);
    std::vector<char*> argv;
    std::string binary = SCRIVLET_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  close(err[1]);
  errRead = err[0];
  return child;
}

// Reads the child's stderr until a line contains `marker` (true) or the child closes it,
// or a generous bound passes (false): the bound only stops a broken build from hanging.
bool WaitForLine(int fd, const std::string& marker, std::string& seen) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  std::string pending;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    if (poll(&p, 1, std::max(left, 1)) <= 0) continue;
    char buf[512];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    pending.append(buf, static_cast<size_t>(n));
    for (size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1)) {
      std::string line = pending.substr(0, eol);
      seen += line + "\n";
      if (line.find(marker) != std::string::npos) return true;
    }
  }
  return false;
}

TEST(KilledBinary, AWinLoggedAsSavedIsThereAfterASigkill) {
  const fs::path data = fs::temp_directory_path() / ("scrivlet-killed-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  {
    PreferenceStore store(data.string());
    store.SetInt("Scrivlet--TracingMode", 0);  // the script traces in FILL mode
  }
  const std::string script = std::string(SCRIVLET_SOURCE_DIR) + "/tests/game/tracing/scripts/trace_A.json";
  int err = -1;
  // Ten times the frames the script needs: the process is still running when it is killed,
  // and a build that never saves ends by itself soon after.
  pid_t child = Start({"--headless", "--size", "1280x720", "--trace", "Uppercase:0", "--frames", "3000",
                       "--input", script, "--data-dir", data.string()},
                      err);
  ASSERT_GT(child, 0);
  std::string seen;
  const bool saved = WaitForLine(err, "Progress saved:", seen);
  kill(child, SIGKILL);
  close(err);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(saved) << "the game never said it saved; its log:\n" << seen;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "it ended before it was killed";

  engine::LogCapture log;
  {
    PreferenceStore store(data.string());
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.GetInt("Scrivlet-Uppercase-Shape-0-Stars", -1), 3);
    EXPECT_EQ(store.GetInt("Scrivlet-Uppercase-Shape-1-isLocked", -1), 0);
    for (const char* stroke : {"1-2", "2-3", "3-4"})
      EXPECT_EQ(store.GetString(std::string("Scrivlet-Uppercase-Shape-0-Compound--1-Path-") + stroke),
                "0.9411765,0.2705882,0.227451,1")
          << stroke;
  }
  for (const engine::LogLine& l : log.Lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
  fs::remove_all(data);
}

}  // namespace
}  // namespace durabilitytest
