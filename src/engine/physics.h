// Sphere and box colliders; overlaps are found at each fixed step and reported as enter hooks.
// Queries ask the colliders of the loaded scenes what overlaps a shape or lies along a segment.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "engine/object.h"

namespace eng {

class Engine;

// A collider's volume in world space: a sphere, or a box aligned with the world's axes.
struct Shape {
  bool sphere = true;
  Vec3 center;
  float radius = 0;  // spheres
  Vec3 half;         // boxes: half the size along each axis

  static Shape ofSphere(const Vec3& c, float r) { return {true, c, r, {}}; }
  static Shape ofBox(const Vec3& c, const Vec3& h) { return {false, c, 0, h}; }
  // Touching counts as overlapping.
  bool overlaps(const Shape& o) const;
  // Where a segment from `from` along unit `dir` first enters the shape, within `length`; a
  // segment that starts inside enters at 0.
  std::optional<float> entry(const Vec3& from, const Vec3& dir, float length) const;
};

class Collider;

// A field a collider's shape is built from (its centre, a radius, a size): it reads as its value,
// and a write that changes it tells the engine's cache of collider shapes, as a move does.
template <class T>
class ShapeField {
 public:
  ShapeField(Collider* owner, T value) : owner_(owner), value_(value) {}
  ShapeField(const ShapeField&) = delete;
  ShapeField& operator=(const ShapeField& o) { return *this = o.value_; }
  ShapeField& operator=(const T& v);
  operator const T&() const { return value_; }
  const T& get() const { return value_; }

 private:
  Collider* owner_;
  T value_;
};

class Collider : public Behaviour {
 public:
  // The engine's cache of collider shapes forgets it.
  ~Collider() override;
  bool isTrigger = false;
  ShapeField<Vec3> center{this, {}};
  Collider* asCollider() override { return this; }
  Vec3 worldCenter() const;
  // World-space bounds used for the overlap test.
  virtual Shape worldShape() const = 0;
  // One of its shape's fields changed (see ShapeField).
  void shapeChanged();

 private:
  friend class ColliderCache;
  uint32_t cacheSlot_ = 0;  // its entry in the engine's collider cache, when that entry is its own
};

template <class T>
ShapeField<T>& ShapeField<T>::operator=(const T& v) {
  if (std::memcmp(&v, &value_, sizeof(T)) != 0) {  // bit for bit, as a move is
    value_ = v;
    owner_->shapeChanged();
  }
  return *this;
}

class SphereCollider : public Collider {
 public:
  ShapeField<float> radius{this, 0.5f};
  Shape worldShape() const override;
};

class BoxCollider : public Collider {
 public:
  ShapeField<Vec3> size{this, {1, 1, 1}};
  Shape worldShape() const override;
};

// Whether a query sees trigger colliders or only solid ones.
enum class Triggers { Ignore, Include };

// Active, enabled colliders of the loaded scenes whose shape overlaps `s`, in scene order.
std::vector<Collider*> overlapShape(const Engine& engine, const Shape& s, Triggers triggers = Triggers::Ignore);
// The same into `out` (cleared first), so that a caller asking every frame can keep its list.
void overlapShape(const Engine& engine, const Shape& s, std::vector<Collider*>& out, Triggers triggers = Triggers::Ignore);

struct SegmentHit {
  Collider* collider = nullptr;
  float distance = 0;  // from the segment's start
  Vec3 point;
};
// The first collider a segment from `from` to `to` meets; `skip` leaves colliders out (the caster's own).
std::optional<SegmentHit> castSegment(const Engine& engine, const Vec3& from, const Vec3& to,
                                      Triggers triggers = Triggers::Ignore,
                                      const std::function<bool(const Collider&)>& skip = {});
// Whether castSegment over the same segment would meet `c` (before its skip test): when it does,
// the cast finds a hit, so a caller that only asks whether the way is clear can first try the
// collider that blocked it last time.
bool segmentMeets(const Engine& engine, const Vec3& from, const Vec3& to, Triggers triggers, const Collider& c);

}  // namespace eng
