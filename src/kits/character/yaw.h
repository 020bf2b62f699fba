// Ground-plane helpers shared by the movers: yaw angles in degrees about the world's up axis.
#pragma once
#include <cmath>

#include "engine/math.h"

namespace kits {

// The yaw that faces along d on the ground plane (0 faces +z, 90 faces +x).
inline float yawOf(const eng::Vec3& d) { return std::atan2(d.x, d.z) * 57.2957795f; }

// v turned about the up axis by yaw degrees.
inline eng::Vec3 turnByYaw(const eng::Vec3& v, float yaw) {
  return eng::Mat3::fromEuler({0, yaw, 0}) * v;
}

inline eng::Vec3 flat(const eng::Vec3& v) { return {v.x, 0, v.z}; }

}  // namespace kits
