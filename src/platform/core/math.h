#pragma once
// World conventions: metres, seconds, degrees. Y up, +Z forward, +X right (left-handed as seen by
// the scenes). Euler angles apply Z, then X, then Y and read back in [0, 360).
// Quaternions are glm's (x, y, z, w); a yaw of t alone is (0, sin t/2, 0, cos t/2).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

inline constexpr Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};  // glm takes w first
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

Quat Euler(Vec3 degrees);
Vec3 EulerAngles(Quat q);  // each component in [0, 360)
Quat AngleAxis(float degrees, Vec3 axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as it can be.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
Quat Slerp(Quat a, Quat b, float t);  // t clamped to [0, 1]
float Angle(Vec3 a, Vec3 b);          // degrees between two directions, 0..180
float Distance(Vec3 a, Vec3 b);
float Magnitude(Vec3 v);
Vec3 Normalized(Vec3 v);  // zero stays zero
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
float PingPong(float t, float length);
float Lerp(float a, float b, float t);  // t clamped
Color Lerp(Color a, Color b, float t);  // t clamped
Vec3 ProjectOnPlane(Vec3 v, Vec3 normal);

// The double nearest to the float's shortest decimal form, so JSON shows 0.4 and not 0.4000000059604645.
double ShortestDouble(float f);

inline Vec3 Rotate(Quat q, Vec3 v) { return q * v; }
inline Vec3 Forward(Quat q) { return q * kForward; }
inline Vec3 Right(Quat q) { return q * kRight; }
inline Vec3 Up(Quat q) { return q * kUp; }

}  // namespace cw
