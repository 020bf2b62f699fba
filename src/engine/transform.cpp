// World transforms: composed through the parents, and set back into local terms.
#include <cmath>

#include "engine/object.h"

namespace eng {

namespace {
// Stamps are unique across every object, so a child can tell that its parent was recomposed even
// when a new parent sits at the address of an old one.
unsigned long long lastStamp = 0;
}  // namespace

const GameObject::WorldCache& GameObject::world() const {
  const WorldCache* up = parent_ ? &parent_->world() : nullptr;
  WorldCache& w = world_;
  if (w.stamp != 0 && w.parent == parent_ && (!up || w.parentStamp == up->stamp) && w.local.sameBits(transform))
    return w;
  Mat3 local = Mat3::fromEuler(transform.localRotation);
  if (up) {
    w.rotation = up->rotation * local;
    w.scale = up->scale.scaled(transform.localScale);
    w.position = up->position + up->rotation * transform.localPosition.scaled(up->scale);
  } else {
    w.rotation = local;
    w.scale = transform.localScale;
    w.position = transform.localPosition;
  }
  w.local = transform;
  w.parent = parent_;
  w.parentStamp = up ? up->stamp : 0;
  w.stamp = ++lastStamp;
  return w;
}

void GameObject::setWorldPosition(const Vec3& p) {
  if (!parent_) { transform.localPosition = p; return; }
  // Undo the parent's rotation (the transpose of a rotation is its inverse) and scale.
  Mat3 r = parent_->worldMatrix();
  Vec3 d = p - parent_->worldPosition();
  Vec3 local{r.m[0][0] * d.x + r.m[1][0] * d.y + r.m[2][0] * d.z,
             r.m[0][1] * d.x + r.m[1][1] * d.y + r.m[2][1] * d.z,
             r.m[0][2] * d.x + r.m[1][2] * d.y + r.m[2][2] * d.z};
  Vec3 s = parent_->worldScale();
  transform.localPosition = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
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
  transform.localRotation = parent_ ? (transposed(parent_->worldMatrix()) * world).toEuler() : world.toEuler();
}

void GameObject::rotate(const Vec3& eulerDegrees) {
  transform.localRotation = (Mat3::fromEuler(transform.localRotation) * Mat3::fromEuler(eulerDegrees)).toEuler();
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
