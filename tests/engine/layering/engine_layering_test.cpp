// The engine's layering, checked on the include lines of every file under engine/: which
// engine folder may include which, which folder alone reaches each third-party library,
// and that nothing in the engine includes the game. A broken rule fails with the file, the
// line and the include that break it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The one statement of the engine's layers: each folder and the other engine folders its
// files may include. A folder not listed here is an error until it is given its place.
const std::map<std::string, std::set<std::string>> kAllowedFolders = {
    {"core", {}},
    {"routine", {"core"}},
    {"scene", {"core", "routine"}},
    {"input", {"core"}},
    {"storage", {"core"}},
    {"physics", {"core", "scene"}},
    {"render", {"core", "scene"}},
    {"anim", {"core", "routine", "scene"}},
    {"audio", {"core", "scene"}},
    {"ui", {"core", "routine", "scene", "input", "render"}},
    {"platform",
     {"core", "routine", "scene", "input", "storage", "physics", "render", "anim", "audio", "ui"}},
};

// Each third-party library and the engine folders that alone may include it. SDL2 itself
// is also reached from audio: SDL2_mixer runs on SDL's audio subsystem, which the audio
// folder opens and closes.
const std::map<std::string, std::set<std::string>> kLibraryOwners = {
    {"GLM", {"core"}},
    {"Box2D", {"physics"}},
    {"SDL2", {"render", "platform", "audio"}},
    {"SDL2_image", {"render"}},
    {"SDL2_ttf", {"render"}},
    {"SDL2_mixer", {"audio"}},
    {"SQLite", {"storage"}},
};

// The library an angle-bracket include belongs to, if it is one of the guarded ones.
std::optional<std::string> LibraryOf(std::string header) {
  if (header.rfind("SDL2/", 0) == 0) header = header.substr(5);
  if (header.rfind("glm/", 0) == 0) return "GLM";
  if (header.rfind("box2d/", 0) == 0) return "Box2D";
  if (header == "SDL_image.h") return "SDL2_image";
  if (header == "SDL_ttf.h") return "SDL2_ttf";
  if (header == "SDL_mixer.h") return "SDL2_mixer";
  if (header.rfind("SDL", 0) == 0) return "SDL2";
  if (header == "sqlite3.h" || header == "sqlite3ext.h") return "SQLite";
  return std::nullopt;
}

struct Source {
  std::string path;  // relative to the repository root, e.g. "engine/render/graphic.h"
  std::string text;
};

struct Include {
  int line = 0;
  std::string target;  // as written between the quotes or brackets
  bool angled = false;
};

// The #include lines of a file, block and line comments skipped.
std::vector<Include> IncludesOf(const std::string& text) {
  std::vector<Include> out;
  std::istringstream in(text);
  std::string line;
  bool inBlockComment = false;
  for (int number = 1; std::getline(in, line); ++number) {
    std::string code;
    for (size_t i = 0; i < line.size(); ++i) {
      if (inBlockComment) {
        if (line.compare(i, 2, "*/") == 0) inBlockComment = false, ++i;
      } else if (line.compare(i, 2, "/*") == 0) {
        inBlockComment = true, ++i;
      } else if (line.compare(i, 2, "//") == 0) {
        break;
      } else {
        code += line[i];
      }
    }
    size_t p = code.find_first_not_of(" \t");
    if (p == std::string::npos || code[p] != '#') continue;
    p = code.find_first_not_of(" \t", p + 1);
    if (p == std::string::npos || code.compare(p, 7, "include") != 0) continue;
    p = code.find_first_not_of(" \t", p + 7);
    if (p == std::string::npos || (code[p] != '"' && code[p] != '<')) continue;
    char close = code[p] == '"' ? '"' : '>';
    size_t end = code.find(close, p + 1);
    if (end == std::string::npos) continue;
    out.push_back({number, code.substr(p + 1, end - p - 1), close == '>'});
  }
  return out;
}

// The folder under engine/ that a repository path lies in ("" when it is not in one).
std::string EngineFolderOf(const std::string& path) {
  if (path.rfind("engine/", 0) != 0) return "";
  size_t slash = path.find('/', 7);
  return slash == std::string::npos ? "" : path.substr(7, slash - 7);
}

// A quoted include as a repository path: rooted at the repository when it starts with a
// top-level folder, otherwise relative to the including file.
std::string Resolve(const std::string& from, const std::string& target) {
  for (const char* root : {"engine/", "game/", "app/", "tests/", "bench/", "fuzz/"})
    if (target.rfind(root, 0) == 0) return fs::path(target).lexically_normal().generic_string();
  return (fs::path(from).parent_path() / target).lexically_normal().generic_string();
}

// Every broken rule, one line each: "file:line: includes X: why".
std::vector<std::string> LayeringViolations(const std::vector<Source>& sources) {
  std::vector<std::string> out;
  for (const Source& s : sources) {
    std::string folder = EngineFolderOf(s.path);
    auto allowed = kAllowedFolders.find(folder);
    if (allowed == kAllowedFolders.end()) {
      out.push_back(s.path + ": engine folder '" + folder + "' has no place in the layering table");
      continue;
    }
    for (const Include& inc : IncludesOf(s.text)) {
      std::string where = s.path + ":" + std::to_string(inc.line) + ": includes " +
                          (inc.angled ? "<" + inc.target + ">" : "\"" + inc.target + "\"");
      if (inc.angled) {
        if (auto lib = LibraryOf(inc.target)) {
          const auto& owners = kLibraryOwners.at(*lib);
          if (!owners.count(folder))
            out.push_back(where + ": " + *lib + " may only be included from engine/" +
                          *owners.begin() + (owners.size() > 1 ? " (and the other owners)" : ""));
        }
        continue;
      }
      std::string target = Resolve(s.path, inc.target);
      if (target.rfind("engine/", 0) != 0) {
        out.push_back(where + ": the engine includes nothing outside engine/");
        continue;
      }
      std::string to = EngineFolderOf(target);
      if (to != folder && !allowed->second.count(to))
        out.push_back(where + ": engine/" + folder + " may not depend on engine/" + to);
    }
  }
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

TEST(EngineLayering, TheEngineTreeKeepsItsLayers) {
  fs::path root = SCRIVLET_SOURCE_DIR;
  std::vector<Source> sources;
  for (const auto& entry : fs::recursive_directory_iterator(root / "engine")) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".inl") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    sources.push_back({fs::relative(entry.path(), root).generic_string(), text.str()});
  }
  ASSERT_GT(sources.size(), 50u) << "the engine's sources were not found under " << root;
  std::vector<std::string> broken = LayeringViolations(sources);
  EXPECT_TRUE(broken.empty()) << Joined(broken);
}

// The checker itself, on small made-up files: a rule it fails to see would let the real
// tree pass whatever it includes.
TEST(EngineLayering, NamesTheFileAndIncludeThatBreakARule) {
  struct Case {
    const char* what;
    Source file;
    std::vector<std::string> expected;  // each expected line starts with one of these
  };
  const std::vector<Case> cases = {
      {"a lower folder reaching up",
       {"engine/render/graphic.h", "#include <string>\n#include \"engine/ui/text_sink.h\"\n"},
       {"engine/render/graphic.h:2: includes \"engine/ui/text_sink.h\": engine/render may not depend on engine/ui"}},
      {"two peers reaching into each other",
       {"engine/render/particles.cpp", "  #  include \"engine/anim/particle_emitter.h\"\n"},
       {"engine/render/particles.cpp:1: includes \"engine/anim/particle_emitter.h\""}},
      {"a relative include resolved against the file's folder",
       {"engine/ui/hooks.cpp", "#include \"../platform/engine.h\"\n"},
       {"engine/ui/hooks.cpp:1: includes \"../platform/engine.h\": engine/ui may not depend on engine/platform"}},
      {"a library outside its owning folder",
       {"engine/render/shape.cpp", "#include <box2d/box2d.h>\n#include <glm/glm.hpp>\n#include <sqlite3.h>\n"},
       {"engine/render/shape.cpp:1: includes <box2d/box2d.h>: Box2D",
        "engine/render/shape.cpp:2: includes <glm/glm.hpp>: GLM",
        "engine/render/shape.cpp:3: includes <sqlite3.h>: SQLite"}},
      {"SDL2 outside its owners, also through the SDL2/ prefix",
       {"engine/ui/clip.cpp", "#include <SDL2/SDL.h>\n#include <SDL_ttf.h>\n"},
       {"engine/ui/clip.cpp:1: includes <SDL2/SDL.h>: SDL2", "engine/ui/clip.cpp:2: includes <SDL_ttf.h>: SDL2_ttf"}},
      {"the game from the engine",
       {"engine/scene/scene.cpp", "#include \"game/core/game.h\"\n"},
       {"engine/scene/scene.cpp:1: includes \"game/core/game.h\": the engine includes nothing outside engine/"}},
      {"a folder the table does not know",
       {"engine/network/socket.cpp", "#include \"engine/core/log.h\"\n"},
       {"engine/network/socket.cpp: engine folder 'network' has no place"}},
      {"allowed includes and commented-out ones",
       {"engine/ui/button.cpp",
        "#include \"engine/ui/button.h\"\n#include \"selectable.h\"\n#include \"engine/render/graphic.h\"\n"
        "// #include \"engine/platform/engine.h\"\n/* #include <box2d/box2d.h>\n#include <sqlite3.h> */\n"
        "#include <vector>\n#include <nlohmann/json.hpp>\n"},
       {}},
      {"the top folder may include every other",
       {"engine/platform/engine.cpp",
        "#include \"engine/ui/event_system.h\"\n#include \"engine/physics/physics2d.h\"\n#include <SDL.h>\n"},
       {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got = LayeringViolations({c.file});
    ASSERT_EQ(got.size(), c.expected.size()) << c.what << "\n" << Joined(got);
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_EQ(got[i].rfind(c.expected[i], 0), 0u) << c.what << "\n got: " << got[i] << "\n want: " << c.expected[i];
  }
}

}  // namespace
