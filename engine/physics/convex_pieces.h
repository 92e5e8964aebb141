#pragma once
// Cutting a collider's outline into the convex pieces Box2D can hold.
#include <string>
#include <vector>

#include <box2d/box2d.h>

namespace engine::physics_detail {

// Splits a simple polygon (either winding) into convex pieces: the polygon itself when it
// is convex with at most eight vertices, triangles by ear clipping otherwise. Repeated and
// collinear points are dropped first; pieces too thin for Box2D are left out. An outline
// that crosses itself keeps the pieces found so far and logs a warning naming `who`.
std::vector<std::vector<b2Vec2>> ConvexPieces(std::vector<b2Vec2> p, const std::string& who);

}  // namespace engine::physics_detail
