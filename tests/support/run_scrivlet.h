#pragma once
// Runs the real scrivlet binary as a child process (stderr dropped) and returns what it
// printed; `code` gets its exit status.
#include <string>

namespace testsupport {
std::string RunScrivlet(const std::string& args, int* code);
}  // namespace testsupport
