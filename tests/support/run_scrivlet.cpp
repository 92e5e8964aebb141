#include "tests/support/run_scrivlet.h"

#include <cstdio>

#include <sys/wait.h>

namespace testsupport {

std::string RunScrivlet(const std::string& args, int* code) {
  std::string cmd = std::string(SCRIVLET_BINARY) + " " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  int status = p ? pclose(p) : -1;
  *code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return out;
}

}  // namespace testsupport
