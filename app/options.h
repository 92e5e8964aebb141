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
  // A developer aid for scripted runs: at exit, print the on-screen centre of every object
  // (active or not) whose name starts with this, one "root/.../name x y" line each (window
  // pixels, origin top-left).
  std::string printPositions;
  bool printScenes = false;  // print "scene NAME" as each scene is loaded
};

bool ParseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
const char* Usage();

}  // namespace scrivlet
