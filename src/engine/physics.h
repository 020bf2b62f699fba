// Sphere and box colliders; overlaps are found at each fixed step and reported as enter hooks.
#pragma once
#include "engine/object.h"

namespace eng {

class Collider : public Behaviour {
 public:
  bool isTrigger = false;
  Vec3 center;
  // World-space bounds used for the overlap test.
  virtual bool overlaps(const Collider& other) const;
  Collider* asCollider() override { return this; }
  Vec3 worldCenter() const;

 protected:
  friend class Physics;
  virtual bool isSphere() const = 0;
  virtual float worldRadius() const { return 0; }
  virtual Vec3 worldHalfExtents() const { return {}; }
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  bool isSphere() const override { return true; }
  float worldRadius() const override;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  bool isSphere() const override { return false; }
  Vec3 worldHalfExtents() const override;
};

}  // namespace eng
