#pragma once
// The engine's log: three levels, printed to stderr, and capturable so tests can assert on
// exact lines. Everything runs on the main thread, so the log keeps no lock.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);
// Quiet mode keeps info lines off stderr (warnings and errors still print).
void SetQuiet(bool quiet);
}  // namespace Log

// Collects every line written while it lives; captures nest (the innermost sees all lines,
// outer ones too).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  friend void Log::Write(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
  bool echo_ = false;
};

}  // namespace engine
