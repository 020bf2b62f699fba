// World transforms: composed through the parents, and set back into local terms.
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/engine.h"
#include "engine/object.h"

namespace eng {

namespace {
bool sameBits(const Vec3& a, const Vec3& b) {
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
         std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}
}  // namespace

const GameObject::WorldCache& GameObject::world() const {
  WorldCache& w = world_;
  if (!worldStale_) return w;
  Mat3 local = Mat3::fromEuler(transform_.localRotation);
  if (parent_) {
    const WorldCache& up = parent_->world();
    w.rotation = up.rotation * local;
    w.scale = up.scale.scaled(transform_.localScale);
    w.position = up.position + up.rotation * transform_.localPosition.scaled(up.scale);
  } else {
    w.rotation = local;
    w.scale = transform_.localScale;
    w.position = transform_.localPosition;
  }
  worldStale_ = false;
  return w;
}

void GameObject::noteCollidersMoved() { engine_->colliders_.noteMoved(this); }

void GameObject::markMoved() {
  if (worldStale_) return;  // its children are stale already, and its colliders listed
  worldStale_ = true;
  collidersMoved();
  for (auto& c : children_) c->markMoved();
}

// A write of the value already there is no move: nothing below it needs recomposing.
void GameObject::setLocalPosition(const Vec3& p) {
  if (sameBits(p, transform_.localPosition)) return;
  transform_.localPosition = p;
  markMoved();
}

void GameObject::setLocalRotation(const Vec3& r) {
  if (sameBits(r, transform_.localRotation)) return;
  transform_.localRotation = r;
  markMoved();
}

void GameObject::setLocalScale(const Vec3& s) {
  if (sameBits(s, transform_.localScale)) return;
  transform_.localScale = s;
  markMoved();
}

void GameObject::setTransform(const Transform& t) {
  setLocalPosition(t.localPosition);
  setLocalRotation(t.localRotation);
  setLocalScale(t.localScale);
}

void GameObject::setWorldPosition(const Vec3& p) {
  if (!parent_) { setLocalPosition(p); return; }
  // Undo the parent's rotation (the transpose of a rotation is its inverse) and scale.
  Mat3 r = parent_->worldMatrix();
  Vec3 d = p - parent_->worldPosition();
  Vec3 local{r.m[0][0] * d.x + r.m[1][0] * d.y + r.m[2][0] * d.z,
             r.m[0][1] * d.x + r.m[1][1] * d.y + r.m[2][1] * d.z,
             r.m[0][2] * d.x + r.m[1][2] * d.y + r.m[2][2] * d.z};
  Vec3 s = parent_->worldScale();
  setLocalPosition({s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0});
}

namespace {
// The inverse of a rotation is its transpose.
Mat3 transposed(const Mat3& r) {
  Mat3 t;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t.m[i][j] = r.m[j][i];
  return t;
}
constexpr float kRad = 180.0f / 3.14159265358979f;
}  // namespace

void GameObject::setWorldRotation(const Vec3& eulerDegrees) {
  Mat3 world = Mat3::fromEuler(eulerDegrees);
  setLocalRotation(parent_ ? (transposed(parent_->worldMatrix()) * world).toEuler() : world.toEuler());
}

void GameObject::rotate(const Vec3& eulerDegrees) {
  setLocalRotation((Mat3::fromEuler(transform_.localRotation) * Mat3::fromEuler(eulerDegrees)).toEuler());
}

void GameObject::lookAt(const Vec3& target) {
  Vec3 d = (target - worldPosition()).normalized();
  if (d.length() == 0) return;  // on the target: no direction to face
  // Forward (0, 0, 1) turned by pitch x then yaw y is (sin y cos x, -sin x, cos y cos x).
  float pitch = -std::asin(d.y) * kRad;
  float yaw = std::atan2(d.x, d.z) * kRad;
  setWorldRotation({pitch, yaw, 0});
}

}  // namespace eng
