// The binary's aids for the end-to-end scripts: --print-positions, to find where to click and
// drag (every matching object, inactive ones too, in window pixels from the top-left), and
// --print-scenes, to know which screen is up.
#include <gtest/gtest.h>

#include "tests/support/run_scrivlet.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

using testsupport::RunScrivlet;

struct Position {
  std::string path;
  int x, y;
};

std::vector<Position> Parse(const std::string& out) {
  std::vector<Position> list;
  std::istringstream in(out);
  Position p;
  while (in >> p.path >> p.x >> p.y) list.push_back(p);
  return list;
}

TEST(PrintPositions, TheCheckpointsOfAInWindowPixelsFromTheTopLeft) {
  int code = -1;
  auto points = Parse(RunScrivlet("--headless --size 1280x720 --trace Uppercase:0 --frames 3 --print-positions Point-", &code));
  EXPECT_EQ(code, 0);
  ASSERT_EQ(points.size(), 23u) << "A's three strokes, every checkpoint, lit or not";
  for (const Position& p : points) {
    EXPECT_NE(p.path.find("/Curve/Point-"), std::string::npos) << p.path;
    EXPECT_TRUE(p.x > 0 && p.x < 1280 && p.y > 0 && p.y < 720) << p.path << " " << p.x << "," << p.y;
  }
  // The apex of A (world 0, 2.35) on a 720-pixel-high window showing 10.8 world units.
  EXPECT_NE(points[0].path.find("Path-1-2/Curve/Point-0"), std::string::npos);
  EXPECT_EQ(points[0].x, 640);
  EXPECT_EQ(points[0].y, 203);
  EXPECT_GT(points[8].y, points[0].y) << "the first stroke runs down from the apex";

  RunScrivlet("--headless --frames 1 --print-positions", &code);
  EXPECT_EQ(code, 2) << "the prefix is required";
}

TEST(PrintScenes, EachLoadedScreenByName) {
  int code = -1;
  EXPECT_EQ(RunScrivlet("--headless --frames 400 --print-scenes", &code), "scene Logo\nscene Main\n")
      << "the logo hands over to the menu";
  EXPECT_EQ(code, 0);
}

}  // namespace
