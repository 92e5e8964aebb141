// Cutting outlines into convex pieces: whatever the outline, the pieces are what Box2D can
// hold (convex, counter-clockwise, at most eight vertices) and together cover exactly the
// outline's area, so a point test on the pieces answers for the outline.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/convex_pieces.h"

using engine::physics_detail::ConvexPieces;

namespace {

// The shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones, with the
// modulo closing the loop. For (0,0), (2,0), (2,1), (0,1) the cross products are 0, 2, 2 and 0, so
// the area is 2.
float SignedArea(const std::vector<b2Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += b2Cross(p[i], p[(i + 1) % p.size()]);
  return a / 2;
}

// Counter-clockwise from (r, 0). Its area is n/2 * r^2 * sin(2 pi / n), the formula the cases
// below use for their expected value.
std::vector<b2Vec2> RegularPolygon(int n, float r) {
  std::vector<b2Vec2> p;
  for (int i = 0; i < n; ++i) {
    float t = 2 * b2_pi * static_cast<float>(i) / static_cast<float>(n);
    p.push_back({r * std::cos(t), r * std::sin(t)});
  }
  return p;
}

// Even vertices lie on the outer radius and odd ones on the inner, half a point's angle apart, so
// 2 * points vertices go round once.
std::vector<b2Vec2> Star(int points, float outer, float inner) {
  std::vector<b2Vec2> p;
  for (int i = 0; i < 2 * points; ++i) {
    float t = b2_pi * static_cast<float>(i) / static_cast<float>(points);
    float r = i % 2 ? inner : outer;
    p.push_back({r * std::cos(t), r * std::sin(t)});
  }
  return p;
}

TEST(ConvexPieces, PiecesAreConvexAndCoverTheOutlineExactly) {
  struct Case {
    const char* what;
    std::vector<b2Vec2> outline;
    float area;
    int pieces;  // -1: any number
  };
  // The L below listed the other way round; its signed area is -3, yet the pieces must still add
  // up to +3.
  std::vector<b2Vec2> cwL = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
  const std::vector<Case> cases = {
      {"a convex quad stays whole", {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, 2, 1},
      {"clockwise is turned round", {{0, 0}, {0, 1}, {2, 1}, {2, 0}}, 2, 1},
      {"repeated and collinear points are dropped",
       {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 0.5f}}, 2, 1},
      {"eight vertices fit one piece", RegularPolygon(8, 1), 8 * 0.5f * std::sin(2 * b2_pi / 8), 1},
      {"more than eight are cut", RegularPolygon(12, 1), 12 * 0.5f * std::sin(2 * b2_pi / 12), -1},
      {"a concave L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3, -1},
      {"a clockwise concave L", cwL, 3, -1},
      {"a star", Star(5, 2, 0.8f), std::abs(SignedArea(Star(5, 2, 0.8f))), -1},
      {"a comb with a vertex on a would-be diagonal",
       {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 5, -1},
      {"too few points", {{0, 0}, {1, 1}}, 0, 0},
      {"all on a line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto pieces = ConvexPieces(c.outline, c.what);
    // For -1 the number of cuts is left open, and only the shape and total area of the pieces
    // count.
    if (c.pieces >= 0) {
      EXPECT_EQ(static_cast<int>(pieces.size()), c.pieces);
    }
    float total = 0;
    for (const auto& piece : pieces) {
      ASSERT_GE(piece.size(), 3u);
      ASSERT_LE(piece.size(), static_cast<size_t>(b2_maxPolygonVertices));
      for (size_t i = 0; i < piece.size(); ++i) {
        // Three neighbouring vertices, wrapping at the end, give two successive edges. A left turn
        // has a positive cross product and a right turn a negative one; the small tolerance admits
        // a straight corner with rounding error.
        b2Vec2 a = piece[i], b = piece[(i + 1) % piece.size()], d = piece[(i + 2) % piece.size()];
        EXPECT_GE(b2Cross(b - a, d - b), -1e-6f) << "not convex and counter-clockwise at " << i;
      }
      total += SignedArea(piece);
    }
    // The tolerance grows with the area but never falls below 1e-4, so outlines expected to yield
    // nothing can be compared with 0 as well.
    EXPECT_NEAR(total, c.area, 1e-4f * (1 + c.area));
  }
}

TEST(ConvexPieces, ACrossingOutlineKeepsWhatCouldBeCut) {
  // A bow tie: no ear can be cut cleanly everywhere, and nothing cut may reach outside the
  // outline's bounds.
  std::vector<b2Vec2> bowtie = {{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0.5f, 3}, {-1, 2}};
  auto pieces = ConvexPieces(bowtie, "bowtie");
  // The limits are those of the outline's own vertices: x from -1 to 1, y from 0 to 3. The number
  // of pieces is left open, and none at all would pass too.
  for (const auto& piece : pieces)
    for (b2Vec2 v : piece) {
      EXPECT_GE(v.x, -1);
      EXPECT_LE(v.x, 1);
      EXPECT_GE(v.y, 0);
      EXPECT_LE(v.y, 3);
    }
}

}  // namespace
