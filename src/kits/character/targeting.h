// Picks what a character can hit or see: the nearest living object with a tag, in reach and view.
#pragma once
#include <string>
#include <vector>

#include "engine/object.h"

namespace kits {

struct TargetQuery {
  std::vector<std::string> tags;
  float range = 0;
  float minDistance = 0;  // within this distance the view cone does not matter
  float fieldOfView = 360;  // degrees, the whole cone
};

// The nearest active object with one of q.tags (not `self`, not dead) that `self` reaches; null if none.
eng::GameObject* nearestTarget(eng::GameObject& self, const TargetQuery& q);
// Whether `self` reaches `other` under q, tag aside.
bool reaches(const eng::GameObject& self, const eng::GameObject& other, const TargetQuery& q);

}  // namespace kits
