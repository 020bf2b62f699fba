// Moving a body so that solid colliders stop it, sliding along what it meets.
#pragma once
#include "engine/object.h"

namespace kits {

// Moves `body` by `delta`, one world axis at a time (x, z, then y), each as far as the solid
// colliders of the loaded scenes let it: blocked along one axis, it still slides along the
// others. The body's shape is its own solid colliders and its children's; a body without any
// moves freely. Nothing stops it that it already touches (it can walk out of what it stands in),
// nor the colliders of `ignore` and its children (a horse's rider), nor a dead character. Held
// by a corner it only clips (by up to `roundBy` metres; 0.6 unless asked), it steps aside round
// it, toward the side it was sliding to first (a walk met square on by a house, with a wide
// `roundBy`, slides along its face to the nearer corner).
// Returns the distance made along each axis.
constexpr float kRoundCorners = 0.6f;
eng::Vec3 moveBody(eng::GameObject& body, const eng::Vec3& delta, const eng::GameObject* ignore = nullptr,
                   float roundBy = kRoundCorners);

}  // namespace kits
