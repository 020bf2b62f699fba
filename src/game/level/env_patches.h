// Environment switches of a level scene: patches shown one at a time.
#pragma once
#include <vector>

#include "engine/object.h"

namespace game {

class EnvPatchLoader : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::GameObject>> patches;
  void HideAllPatches();
  // Shows entry `index` and hides every other; an index outside the list hides them all.
  void LoadPatch(int index);
};

}  // namespace game
