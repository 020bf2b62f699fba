// Small vector and rotation maths for transforms, movement and trigger volumes.
#pragma once
#include <cmath>

namespace eng {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 normalized() const { float l = length(); return l > 1e-6f ? *this * (1.0f / l) : Vec3{}; }
  Vec3 scaled(const Vec3& s) const { return {x * s.x, y * s.y, z * s.z}; }
};

inline float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// Row-major 3x3 rotation. Euler angles are degrees, applied roll (z), then pitch (x), then yaw (y).
struct Mat3 {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  static Mat3 fromEuler(const Vec3& deg);
  Vec3 toEuler() const;
  Mat3 operator*(const Mat3& o) const;
  Vec3 operator*(const Vec3& v) const;
};

}  // namespace eng
