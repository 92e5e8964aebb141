/*
 * Builds a shell command, drains its stdout through a pipe, then collects the exit status and
 * reads back stderr from a temporary file.
 */
#include "tests/support/run_scrivlet.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

std::string RunScrivlet(const std::string& args, int* code, std::string* errors) {
  static int runs = 0;
  const std::filesystem::path errFile = std::filesystem::temp_directory_path() /
                                        ("scrivlet-stderr-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
  // The shell splits args, so callers quote arguments containing spaces.
  std::string cmd = std::string(SCRIVLET_BINARY) + " " + args + " 2>" + (errors ? errFile.string() : "/dev/null");
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  // Death by signal 11 gives 139, matching the shell's own convention; a failed popen leaves -1,
  // which is neither case and gives 128.
  int status = p ? pclose(p) : -1;
  *code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  if (errors) {
    std::stringstream text;
    text << std::ifstream(errFile).rdbuf();
    *errors = text.str();
    std::filesystem::remove(errFile);
  }
  return out;
}

}  // namespace testsupport
