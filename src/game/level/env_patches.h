// Environment switches of a level scene: patches shown one at a time, and the flag set that
// the flag levels replace with their own.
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

class Flags : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> flags;
  void onStart() override;
};

}  // namespace game
