#pragma once
// Maths vocabulary of the engine and the game. World space is 2D (x right, y up) with z for
// depth; rotations are full quaternions because a few effects flip objects about y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;
using Quat = glm::quat;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// Rotation from Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
Quat EulerDegrees(const Vec3& degrees);
Vec3 ToEulerDegrees(const Quat& q);
inline Quat ZRotation(float degrees) { return EulerDegrees({0, 0, degrees}); }

// Approximate float equality: relative 1e-6 with an absolute floor of eight times the
// smallest normal float.
bool Approximately(float a, float b);

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};
Color LerpColor(const Color& a, const Color& b, float t);

// A colour gradient: colour keys and alpha keys at times 0..1, evaluated by blending
// between neighbouring keys (the colour and alpha tracks are independent).
struct Gradient {
  struct ColorKey {
    Color color;
    float time = 0;
  };
  struct AlphaKey {
    float alpha = 1;
    float time = 0;
  };
  std::vector<ColorKey> colorKeys{{Color::White(), 0.0f}, {Color::White(), 1.0f}};
  std::vector<AlphaKey> alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}};

  Color Evaluate(float t) const;
  static Gradient Solid(const Color& c);
  static Gradient TwoColors(const Color& from, const Color& to);
  bool operator==(const Gradient&) const = default;
};

// A 2D axis-aligned rectangle (x, y = lower-left corner).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(const Vec2& p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
