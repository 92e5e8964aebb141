#include "tests/support/headless.h"

#include <system_error>

#include <unistd.h>

namespace testsupport {

engine::EngineOptions HeadlessOptions(int width, int height, const std::string& dataDir, bool audio) {
  engine::EngineOptions o;
  o.headless = true;
  o.width = width;
  o.height = height;
  o.fixedStep = kStep;
  o.audio = audio;
  o.dataDir = dataDir;
  return o;
}

TempDir::TempDir(const std::string& label) {
  // Tests of one program run one after the other, but several programs run at once.
  static int counter = 0;
  path_ = std::filesystem::temp_directory_path() /
          ("scrivlet-" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);  // left over by a crashed run with the same pid
  std::filesystem::create_directories(path_, ec);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

HeadlessEngine::HeadlessEngine(const std::string& label) : dir_(label) {}

HeadlessEngine::~HeadlessEngine() { Stop(); }

bool HeadlessEngine::Start(int width, int height, bool audio) {
  return Start(HeadlessOptions(width, height, dir_.str(), audio));
}

bool HeadlessEngine::Start(engine::EngineOptions options) {
  Stop();
  if (options.dataDir.empty()) options.dataDir = dir_.str();
  options_ = options;
  return engine::Engine::Init(options_);
}

bool HeadlessEngine::Restart() { return Start(options_); }

void HeadlessEngine::Stop() { ResetProcessState(); }

}  // namespace testsupport
