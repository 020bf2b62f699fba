// Euler conversions follow the yaw-pitch-roll convention used by the scene files.
#include "engine/math.h"

namespace eng {

namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;
// Starts from the identity and fills only the four entries of the plane being turned; 0, 1 and 2
// pick the x, y and z axis.
Mat3 axis(int which, float rad) {
  Mat3 r;
  float c = std::cos(rad), s = std::sin(rad);
  if (which == 0) { r.m[1][1] = c; r.m[1][2] = -s; r.m[2][1] = s; r.m[2][2] = c; }
  if (which == 1) { r.m[0][0] = c; r.m[0][2] = s; r.m[2][0] = -s; r.m[2][2] = c; }
  if (which == 2) { r.m[0][0] = c; r.m[0][1] = -s; r.m[1][0] = s; r.m[1][1] = c; }
  return r;
}
}  // namespace

Mat3 Mat3::fromEuler(const Vec3& d) {
  return axis(1, d.y * kDeg) * axis(0, d.x * kDeg) * axis(2, d.z * kDeg);
}

Vec3 Mat3::toEuler() const {
  // Inverse of R = Ry * Rx * Rz.
  float sx = -m[1][2];
  // Rounding can leave the entry just outside -1..1, where asin would return NaN.
  sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[0][2], m[2][2]);
    z = std::atan2(m[1][0], m[1][1]);
  } else {
    // Near a pitch of ±90 yaw and roll turn about the same line, so roll is set to 0 and yaw takes
    // both: pitch 90, yaw 50, roll 20 comes back as yaw 30.
    y = std::atan2(-m[2][0], m[0][0]);
    z = 0;
  }
  // Brings an angle into 0 up to but not including 360, so -90 becomes 270.
  auto wrap = [](float deg) {
    while (deg < 0) deg += 360;
    while (deg >= 360) deg -= 360;
    return deg;
  };
  return {wrap(x / kDeg), wrap(y / kDeg), wrap(z / kDeg)};
}

Mat3 Mat3::operator*(const Mat3& o) const {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
  return r;
}

Vec3 Mat3::operator*(const Vec3& v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

}  // namespace eng
