#pragma once
// The command line of the scrivlet binary.
#include <string>
#include <vector>

#include "engine/platform/engine.h"

namespace scrivlet {

struct AppOptions {
  engine::EngineOptions engine;
  bool dumpPrefs = false;
  bool help = false;
  std::string trace;  // "Catalogue:index": open a tracing item directly
};

bool ParseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
const char* Usage();

}  // namespace scrivlet
