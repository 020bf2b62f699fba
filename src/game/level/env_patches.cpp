// Patches and the scene's flag set, switched by level.
#include "game/level/env_patches.h"

#include "game/level/shown.h"
#include "game/profile/prefs_manager.h"

namespace game {

void EnvPatchLoader::HideAllPatches() { hideAll(patches); }

void EnvPatchLoader::LoadPatch(int index) {
  for (int i = 0; i < static_cast<int>(patches.size()); ++i)
    setShown(patches[i], i == index);
}

void Flags::onStart() {
  int level = PrefsManager::GetCurrentLevelOfStoryOne();
  setShown(flags, !(level >= 17 && level <= 19));
}

}  // namespace game
