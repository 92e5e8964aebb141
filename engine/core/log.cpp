/*
 * Sends each log line to every live capture, then prints it to stderr. The level helpers all go
 * through Write, and a capture sits in the shared list from its construction to its destruction,
 * so it holds just the lines written in between, minus what Clear dropped.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}
bool g_quiet = false;
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view text) {
  for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(text)});
  // Captures already have the line by now. One live capture keeps info off stderr even when quiet
  // mode is off; warnings and errors still print.
  if (level == LogLevel::Info && (g_quiet || !Captures().empty())) return;
  // A string_view need not end in a null, so the precision bounds the read.
  std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }
void SetQuiet(bool quiet) { g_quiet = quiet; }
}  // namespace Log

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
  auto& c = Captures();
  // Removing by value lets captures end in any order.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text == text; });
}
int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace engine
