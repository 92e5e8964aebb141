#pragma once
// Runs the real scrivlet binary as a child process and returns what it printed; `code`
// gets its exit status, and `errors` (when given) what it wrote to stderr, which is
// otherwise dropped.
#include <string>

namespace testsupport {
std::string RunScrivlet(const std::string& args, int* code, std::string* errors = nullptr);
}  // namespace testsupport
