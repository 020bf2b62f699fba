// A companion spawn point: spawns one of its companion templates at random when the level spawns.
#pragma once
#include <vector>

#include "engine/assets.h"
#include "engine/object.h"

namespace game {

class CompanionIns : public eng::Behaviour {
 public:
  std::vector<eng::TemplateRef> companions;
  void InstantiateCompanion();
};

}  // namespace game
