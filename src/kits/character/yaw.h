// Ground-plane helpers shared by the movers: yaw angles in degrees about the world's up axis.
#pragma once
#include <cmath>

#include "engine/math.h"
#include "engine/object.h"

namespace kits {

// The yaw that faces along d on the ground plane (0 faces +z, 90 faces +x).
inline float yawOf(const eng::Vec3& d) { return std::atan2(d.x, d.z) * 57.2957795f; }

// v turned about the up axis by yaw degrees.
inline eng::Vec3 turnByYaw(const eng::Vec3& v, float yaw) {
  return eng::Mat3::fromEuler({0, yaw, 0}) * v;
}

// Turns `o` to this yaw about its parent's up axis, keeping its pitch and roll.
inline void setYaw(eng::GameObject& o, float yaw) {
  eng::Vec3 r = o.localRotation();
  o.setLocalRotation({r.x, yaw, r.z});
}

inline eng::Vec3 flat(const eng::Vec3& v) { return {v.x, 0, v.z}; }

}  // namespace kits
