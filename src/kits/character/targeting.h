// Picks what a character can hit or see: the nearest living object with a tag, in reach and view.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/object.h"

namespace eng {
class Collider;
}

namespace kits {

// Asked for a moment, many times a frame: it points at the asker's tags rather than copying them.
struct TargetQuery {
  std::span<const std::string> tags;
  float range = 0;
  float minDistance = 0;  // within this distance the view cone does not matter
  float fieldOfView = 360;  // degrees, the whole cone
};

// The nearest active object with one of q.tags (not `self`, not dead) that `self` reaches; null if none.
eng::GameObject* nearestTarget(eng::GameObject& self, const TargetQuery& q);
// Whether `self` reaches `other` under q, tag aside.
bool reaches(const eng::GameObject& self, const eng::GameObject& other, const TargetQuery& q);

// Blows, shots and eyes travel at this height above a character's feet.
constexpr float kChestHeight = 1;
// Whether nothing solid but characters and horses stands between a and b at chest height (a
// wall, a gate would).
// With `blocker`, the collider that blocked the way last time is tried first (a crowd that cannot
// see its target past a wall asks again every frame), and the one that blocks it now is kept there.
bool clearLine(const eng::GameObject& a, const eng::GameObject& b, eng::Ref<eng::Collider>* blocker = nullptr);
// Whether the collider is part of a horse (its body or its feet).
bool isHorse(const eng::Collider& c);
// The character a collider belongs to: its object or the nearest parent with health; else its object.
eng::GameObject* bodyOf(const eng::Collider& c);
// Whether o is inside root's tree (root itself included).
bool within(const eng::GameObject* o, const eng::GameObject* root);

}  // namespace kits
