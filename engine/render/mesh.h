#pragma once
// Triangle meshes as the render backend draws them. The geometry builders (filled images,
// sliced sprites, thick lines) produce positions in the caller's local units (y up); the
// caller maps them to pixels (y down) before handing them to RenderDevice::DrawGeometry,
// which takes the same vertex type with positions in pixels.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Vertex {
  Vec2 pos{0, 0};
  Color color = Color::White();
  // Texture coordinates in SDL's convention: (0, 0) is the image's top-left, (1, 1) its
  // bottom-right.
  Vec2 uv{0, 0};
};

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<int> indices;  // three per triangle, into vertices

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
  // Appends a vertex and returns its index.
  int Add(const Vertex& v) {
    vertices.push_back(v);
    return static_cast<int>(vertices.size()) - 1;
  }
  void Triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
};

// The texture coordinates at a quad's bottom-left and top-right corners (local y up); any
// point of the quad gets the linear interpolation. The default maps a whole texture upright.
struct UvRect {
  Vec2 bottomLeft{0, 1};
  Vec2 topRight{1, 0};
  Vec2 At(float s, float t) const {
    return {bottomLeft.x + (topRight.x - bottomLeft.x) * s, bottomLeft.y + (topRight.y - bottomLeft.y) * t};
  }
  bool operator==(const UvRect&) const = default;
};

// True when p lies inside or on the edge of the triangle (a, b, c), either winding.
bool PointInTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c, float eps = 1e-5f);
// True when any triangle of the mesh covers p (positions in the mesh's own units).
bool MeshCovers(const Mesh& mesh, const Vec2& p, float eps = 1e-5f);
// Sum of the triangles' absolute areas.
float MeshArea(const Mesh& mesh);

// Maps every position through an affine map: p' = origin + p.x * xAxis + p.y * yAxis.
// Handy for local units (y up) -> pixels (y down): yAxis = (0, -pixelsPerUnit).
void TransformMesh(Mesh& mesh, const Vec2& origin, const Vec2& xAxis, const Vec2& yAxis);
// Multiplies every vertex colour by tint.
void TintMesh(Mesh& mesh, const Color& tint);
// Appends other's vertices and triangles to mesh.
void AppendMesh(Mesh& mesh, const Mesh& other);

}  // namespace engine
