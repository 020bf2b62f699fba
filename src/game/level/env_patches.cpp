// Patches and the scene's flag set, switched by level.
#include "game/level/env_patches.h"

#include "game/profile/prefs_manager.h"

namespace game {

void EnvPatchLoader::HideAllPatches() {
  for (auto& p : patches)
    if (p) p->setActive(false);
}

void EnvPatchLoader::LoadPatch(int index) {
  for (int i = 0; i < static_cast<int>(patches.size()); ++i)
    if (patches[i]) patches[i]->setActive(i == index);
}

void Flags::onStart() {
  int level = PrefsManager::GetCurrentLevelOfStoryOne();
  if (flags) flags->setActive(!(level >= 17 && level <= 19));
}

}  // namespace game
