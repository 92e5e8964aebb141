// The game's folders stand in layers: core at the bottom, then rating, tracing and the
// menus on top. A folder may include its own files and those of the layers below it,
// never one above, so no two folders depend on each other. The files at game/ itself
// put the game together and are included by none of them. The check reads every source
// under game/ and names each include that breaks the order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom first. A new folder under game/ gets its place here on purpose.
const std::vector<std::string> kLayers = {"core", "rating", "tracing", "menus"};

struct Include {
  std::string file;    // game/tracing/game_manager.cpp
  int line = 0;
  std::string target;  // game/rating/timer.h
};

// "core" for game/core/x.h and game/core/sub/y.h; "" for a file at game/ itself.
std::string FolderOf(const std::string& path) {
  size_t first = path.find('/');
  size_t second = path.find('/', first + 1);
  return second == std::string::npos ? "" : path.substr(first + 1, second - first - 1);
}

int LayerOf(const std::string& folder) {
  auto it = std::find(kLayers.begin(), kLayers.end(), folder);
  return it == kLayers.end() ? -1 : static_cast<int>(it - kLayers.begin());
}

// Every way an include can break the order, one message each.
std::vector<std::string> LayerViolations(const std::vector<Include>& includes) {
  std::vector<std::string> out;
  for (const Include& i : includes) {
    std::string where = i.file + ":" + std::to_string(i.line) + " includes " + i.target;
    std::string from = FolderOf(i.file), to = FolderOf(i.target);
    if (from.empty()) continue;  // the assembly at game/ may include every layer
    if (LayerOf(from) < 0) {
      out.push_back(i.file + ": game/" + from + "/ has no place in the layer order");
      continue;
    }
    if (to.empty()) out.push_back(where + ": nothing in a folder includes the files at game/ itself");
    else if (LayerOf(to) < 0) out.push_back(where + ": game/" + to + "/ has no place in the layer order");
    else if (LayerOf(to) > LayerOf(from)) out.push_back(where + ": " + from + " is below " + to);
  }
  return out;
}

std::vector<Include> ReadGameIncludes(std::set<std::string>& files) {
  const fs::path root = SCRIVLET_SOURCE_DIR;
  const std::regex include(R"(^\s*#\s*include\s*["<](game/[^">]+)[">])");
  std::vector<Include> out;
  for (const auto& entry : fs::recursive_directory_iterator(root / "game")) {
    std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::string file = fs::relative(entry.path(), root).generic_string();
    files.insert(file);
    std::ifstream in(entry.path());
    std::string text;
    std::smatch m;
    for (int line = 1; std::getline(in, text); ++line)
      if (std::regex_search(text, m, include)) out.push_back({file, line, m[1]});
  }
  return out;
}

// A header that reaches itself again through the headers it includes, as a readable loop
// (a.h -> b.h -> a.h), or "" when there is none.
std::string HeaderLoop(const std::vector<Include>& includes) {
  std::map<std::string, std::vector<std::string>> next;
  for (const Include& i : includes)
    if (i.file.ends_with(".h")) next[i.file].push_back(i.target);
  std::map<std::string, int> state;  // 1 on the current path, 2 finished
  std::vector<std::string> path;
  std::string loop;
  auto visit = [&](auto& self, const std::string& h) -> void {
    if (!loop.empty() || state[h] == 2) return;
    if (state[h] == 1) {
      auto start = std::find(path.begin(), path.end(), h);
      for (auto it = start; it != path.end(); ++it) loop += *it + " -> ";
      loop += h;
      return;
    }
    state[h] = 1;
    path.push_back(h);
    for (const std::string& n : next[h]) self(self, n);
    path.pop_back();
    state[h] = 2;
  };
  for (const auto& [h, _] : next) visit(visit, h);
  return loop;
}

TEST(GameLayers, EveryIncludeFollowsTheLayerOrder) {
  std::set<std::string> files;
  std::vector<Include> includes = ReadGameIncludes(files);
  // Guards against a check that passes because it read nothing.
  for (const std::string& layer : kLayers)
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](auto& f) { return FolderOf(f) == layer; }))
        << "no sources read under game/" << layer;
  ASSERT_GT(includes.size(), 100u);

  for (const std::string& v : LayerViolations(includes)) ADD_FAILURE() << v;
  EXPECT_EQ(HeaderLoop(includes), "") << "headers that include each other";
}

TEST(GameLayers, TheCheckNamesWhatBreaksTheOrder) {
  struct Case {
    Include include;
    std::string message;  // "" when allowed
  };
  const Case cases[] = {
      {{"game/tracing/a.cpp", 3, "game/core/b.h"}, ""},
      {{"game/tracing/a.cpp", 3, "game/tracing/glyph/c.h"}, ""},
      {{"game/menus/a.cpp", 3, "game/tracing/b.h"}, ""},
      {{"game/game.cpp", 3, "game/menus/b.h"}, ""},
      {{"game/rating/a.cpp", 7, "game/tracing/b.h"}, "game/rating/a.cpp:7 includes game/tracing/b.h: rating is below tracing"},
      {{"game/core/a.h", 2, "game/menus/b.h"}, "game/core/a.h:2 includes game/menus/b.h: core is below menus"},
      {{"game/core/a.cpp", 4, "game/register.h"},
       "game/core/a.cpp:4 includes game/register.h: nothing in a folder includes the files at game/ itself"},
      {{"game/activities/a.cpp", 1, "game/core/b.h"}, "game/activities/a.cpp: game/activities/ has no place in the layer order"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got = LayerViolations({c.include});
    EXPECT_EQ(got.empty() ? "" : got.front(), c.message) << c.include.file << " -> " << c.include.target;
  }
  EXPECT_EQ(HeaderLoop({{"game/core/a.h", 1, "game/core/b.h"}, {"game/core/b.h", 1, "game/core/a.h"}}),
            "game/core/a.h -> game/core/b.h -> game/core/a.h");
  EXPECT_EQ(HeaderLoop({{"game/core/a.h", 1, "game/core/b.h"}, {"game/core/a.cpp", 1, "game/core/a.h"}}), "");
}

}  // namespace
