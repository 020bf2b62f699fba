// Overlap tests between sphere and box colliders (boxes are axis-aligned in world space).
#include "engine/physics.h"

#include <algorithm>
#include <cmath>

namespace eng {

Vec3 Collider::worldCenter() const {
  GameObject* o = gameObject();
  return o->worldPosition() + o->worldMatrix() * center.scaled(o->worldScale());
}

float SphereCollider::worldRadius() const {
  Vec3 s = gameObject()->worldScale();
  return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Vec3 BoxCollider::worldHalfExtents() const {
  Vec3 s = gameObject()->worldScale();
  return {std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2, std::fabs(size.z * s.z) / 2};
}

bool Collider::overlaps(const Collider& other) const {
  Vec3 a = worldCenter(), b = other.worldCenter();
  if (isSphere() && other.isSphere()) return distance(a, b) <= worldRadius() + other.worldRadius();
  if (!isSphere() && !other.isSphere()) {
    Vec3 ha = worldHalfExtents(), hb = other.worldHalfExtents();
    return std::fabs(a.x - b.x) <= ha.x + hb.x && std::fabs(a.y - b.y) <= ha.y + hb.y &&
           std::fabs(a.z - b.z) <= ha.z + hb.z;
  }
  const Collider& sphere = isSphere() ? *this : other;
  const Collider& box = isSphere() ? other : *this;
  Vec3 c = sphere.worldCenter(), bc = box.worldCenter(), h = box.worldHalfExtents();
  Vec3 closest{std::clamp(c.x, bc.x - h.x, bc.x + h.x), std::clamp(c.y, bc.y - h.y, bc.y + h.y),
               std::clamp(c.z, bc.z - h.z, bc.z + h.z)};
  return distance(c, closest) <= sphere.worldRadius();
}

}  // namespace eng
