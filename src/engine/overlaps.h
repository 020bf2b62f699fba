// The fixed step's overlap pass: which collider pairs touch, reported as enter and exit hooks.
#pragma once
#include <map>
#include <utility>
#include <vector>

#include "engine/object.h"

namespace eng {

class OverlapPass {
 public:
  // Compares this step's touching pairs with the last step's: enter once when a pair starts
  // touching, exit when it stops.
  void run(const std::vector<Collider*>& colliders);
  void clear() { touching_.clear(); }

 private:
  using PairKey = std::pair<unsigned long long, unsigned long long>;
  std::map<PairKey, std::pair<Ref<Collider>, Ref<Collider>>> touching_;
};

}  // namespace eng
