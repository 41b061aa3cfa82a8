/*
 * Converts between Euler angles in degrees and quaternions, and supplies stateless helpers for
 * directions, stepping and blending. Angles become radians only around the trigonometry. Several
 * helpers give degenerate input a fixed answer, such as a zero vector or the identity, before it
 * can reach a division.
 */
#include "platform/core/math.h"
#include "platform/core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>

namespace cw {
namespace {
constexpr float kDeg = 180.0f / 3.14159265358979323846f;
constexpr float kRad = 1.0f / kDeg;

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // Adding 360 to a tiny negative such as -0.000001 rounds to 360 itself, which would fall outside
  // [0, 360).
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Quat AngleAxis(float degrees, Vec3 axis) {
  return glm::angleAxis(degrees * kRad, Normalized(axis));
}

Quat Euler(Vec3 d) {
  // Z first, then X, then Y: q = qy * qx * qz.
  return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

Vec3 EulerAngles(Quat q) {
  // R = Ry Rx Rz, so R[1][2] = -sin x, R[1][0] = cos x sin z, R[1][1] = cos x cos z,
  // R[0][2] = sin y cos x, R[2][2] = cos y cos x (row, column; glm stores columns).
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {  // gimbal lock: put it all in yaw
    // Yaw and roll turn about the same axis here and only their combination can be recovered:
    // Euler angles (90, 30, 10) read back as (90, 20, 0).
    z = 0;
    y = std::atan2(-at(2, 0), at(0, 0));
  }
  return {Wrap360(x * kDeg), Wrap360(y * kDeg), Wrap360(z * kDeg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  Vec3 z = Normalized(forward);
  if (Magnitude(z) == 0) return kIdentity;
  Vec3 x = glm::cross(up, z);
  // An up parallel to forward gives no sideways axis, so another is tried: world up, or world
  // forward when the direction is itself close to vertical.
  if (glm::length(x) < 1e-6f) x = glm::cross(std::abs(z.y) < 0.9f ? kUp : kForward, z);
  x = glm::normalize(x);
  Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quat Slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)); }

float Angle(Vec3 a, Vec3 b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-15f || lb < 1e-15f) return 0;
  return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * kDeg;
}

float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
float Magnitude(Vec3 v) { return glm::length(v); }

Vec3 Normalized(Vec3 v) {
  float l = glm::length(v);
  return l > 1e-5f ? v / l : Vec3(0);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float l = glm::length(d);
  if (l <= maxDelta || l == 0) return target;
  return current + d / l * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// Folds t into a triangle wave: with length 3, t = 4 gives 3 - |4 - 3| = 2, and t = -1 wraps to 5
// and gives 1.
float PingPong(float t, float length) {
  if (length <= 0) return 0;
  float r = std::fmod(t, length * 2);
  if (r < 0) r += length * 2;
  return length - std::abs(r - length);
}

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

double ShortestDouble(float f) {
  if (!std::isfinite(f)) return f;
  char buf[32];
  // One byte is held back for the terminator that strtod needs, since ToChars writes none.
  auto [end, ec] = ToChars(buf, buf + sizeof buf - 1, f);
  if (ec != std::errc()) return f;
  *end = '\0';
  return std::strtod(buf, nullptr);
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
  float n2 = glm::dot(normal, normal);
  if (n2 < 1e-12f) return v;
  // Dividing by the squared length lets the normal have a length other than 1.
  return v - normal * (glm::dot(v, normal) / n2);
}

}  // namespace cw
