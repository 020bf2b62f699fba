// Patches, switched by level.
#include "game/level/env_patches.h"

#include "game/level/shown.h"

namespace game {

// Each call sets the whole list anew, so nothing has to remember which patch was shown before.
void EnvPatchLoader::HideAllPatches() { hideAll(patches); }

void EnvPatchLoader::LoadPatch(int index) {
  for (int i = 0; i < static_cast<int>(patches.size()); ++i)
    setShown(patches[i], i == index);
}

}  // namespace game
