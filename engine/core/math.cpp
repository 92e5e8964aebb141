/*
 * Converts between Euler angles and quaternions, steps and blends floats, angles and colours, and
 * evaluates gradients. The functions keep no state; both gradient tracks run through one key
 * search, which expects keys sorted by time.
 */
#include "engine/core/math.h"

#include <limits>

namespace engine {

Quat EulerDegrees(const Vec3& d) {
  Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
  // ToEulerDegrees reads matrix entries of exactly this product, so the two must change together.
  return qy * qx * qz;
}

Vec3 ToEulerDegrees(const Quat& q) {
  // Inverse of EulerDegrees (y * x * z order).
  Mat4 m = glm::mat4_cast(q);
  // glm indexes column first, so this is column 2, row 1, which holds -sin(x).
  float sx = -m[2][1];
  // Rounding can push the sine just past 1, where asin gives NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = ±90 degrees, y and z turn about the same axis, so y takes the whole turn and z is
    // 0.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    return deg;
  };
  return {wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg)};
}

bool Approximately(float a, float b) {
  // Without the floor, the strict comparison below would call 0 and 0 different.
  float floor = std::numeric_limits<float>::min() * 8.0f;
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), floor);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  // The zero test matters when maxDelta is negative: it prevents a division by zero.
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

// Gives the shortest signed turn, above -180 and up to 180: from 350 to 10, fmod leaves -340, and
// adding 360 gives 20.
float DeltaAngle(float current, float target) {
  float delta = std::fmod(target - current, 360.0f);
  if (delta < 0) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// The result isn't wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

Color LerpColor(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {LerpUnclamped(a.r, b.r, t), LerpUnclamped(a.g, b.g, t), LerpUnclamped(a.b, b.b, t),
          LerpUnclamped(a.a, b.a, t)};
}

namespace {
template <class Key, class Get, class Mix>
auto EvaluateTrack(const std::vector<Key>& keys, float t, Get get, Mix mix) -> decltype(get(keys[0])) {
  // The callers rule out an empty list, which front() needs. Times outside the keys hold the end
  // values.
  if (keys.size() == 1 || t <= keys.front().time) return get(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      return mix(get(keys[i - 1]), get(keys[i]), f);
    }
  }
  return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  Color c = Color::White();
  if (!colorKeys.empty())
    c = EvaluateTrack(colorKeys, t, [](const ColorKey& k) { return k.color; },
                      [](Color a, Color b, float f) { return LerpColor(a, b, f); });
  // This replaces the alpha the colour keys gave, which counts only when there are no alpha keys.
  if (!alphaKeys.empty())
    c.a = EvaluateTrack(alphaKeys, t, [](const AlphaKey& k) { return k.alpha; },
                        [](float a, float b, float f) { return LerpUnclamped(a, b, f); });
  return c;
}

Gradient Gradient::Solid(const Color& c) {
  Gradient g;
  g.colorKeys = {{c, 0.0f}, {c, 1.0f}};
  g.alphaKeys = {{c.a, 0.0f}, {c.a, 1.0f}};
  return g;
}

Gradient Gradient::TwoColors(const Color& from, const Color& to) {
  Gradient g;
  g.colorKeys = {{from, 0.0f}, {to, 1.0f}};
  g.alphaKeys = {{from.a, 0.0f}, {to.a, 1.0f}};
  return g;
}

}  // namespace engine
