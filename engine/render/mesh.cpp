/*
 * Tests, measures and changes finished triangle meshes in place. The coverage test and the area
 * sum share one signed cross product and discard its sign, so they still work after a mapping that
 * flips y and reverses the winding.
 */
#include "engine/render/mesh.h"

namespace engine {

namespace {
float Cross(const Vec2& o, const Vec2& a, const Vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
}  // namespace

bool PointInTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c, float eps) {
  float area = Cross(a, b, c);
  if (std::abs(area) < 1e-12f) return false;  // degenerate: covers nothing
  float s = area > 0 ? 1.0f : -1.0f;
  // Edge functions scaled by edge length so eps is a distance.
  auto inside = [&](const Vec2& e0, const Vec2& e1) {
    float len = glm::length(e1 - e0);
    // The cross product is edge length times distance from the edge, so eps is scaled to match: on
    // an edge 2 long, a point 0.000005 outside gives -0.00001, which passes the default limit of
    // -0.00002.
    return s * Cross(e0, e1, p) >= -eps * std::max(len, 1e-12f);
  };
  return inside(a, b) && inside(b, c) && inside(c, a);
}

bool MeshCovers(const Mesh& mesh, const Vec2& p, float eps) {
  // Adding 2 to i, not subtracting from the unsigned size, keeps an empty mesh from wrapping
  // round.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    if (PointInTriangle(p, mesh.vertices[mesh.indices[i]].pos, mesh.vertices[mesh.indices[i + 1]].pos,
                        mesh.vertices[mesh.indices[i + 2]].pos, eps))
      return true;
  }
  return false;
}

float MeshArea(const Mesh& mesh) {
  float sum = 0;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    sum += std::abs(Cross(mesh.vertices[mesh.indices[i]].pos, mesh.vertices[mesh.indices[i + 1]].pos,
                          mesh.vertices[mesh.indices[i + 2]].pos)) *
           0.5f;
  return sum;
}

void TransformMesh(Mesh& mesh, const Vec2& origin, const Vec2& xAxis, const Vec2& yAxis) {
  for (Vertex& v : mesh.vertices) v.pos = origin + v.pos.x * xAxis + v.pos.y * yAxis;
}

void TintMesh(Mesh& mesh, const Color& tint) {
  for (Vertex& v : mesh.vertices) v.color = v.color * tint;
}

void AppendMesh(Mesh& mesh, const Mesh& other) {
  // Taken before the insert, since other's indices count from its own first vertex.
  int base = static_cast<int>(mesh.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), other.vertices.begin(), other.vertices.end());
  for (int i : other.indices) mesh.indices.push_back(base + i);
}

}  // namespace engine
