// Level selection inside a level scene: exactly one level object is shown for stories one and two.
#include "game/level/level_loader.h"

#include "engine/log.h"
#include "game/level/shown.h"
#include "game/profile/prefs_manager.h"
#include "game/services/analytics_reporter.h"

namespace game {

void LevelLoader::onCreate() { HideAllLevels(); }

void LevelLoader::HideAllLevels() { hideAll(levels); }

void LevelLoader::ShowLevel(int index) {
  // A stored index outside the scene's levels would otherwise pick no object at all; say so.
  if (index < 0 || index >= static_cast<int>(levels.size()) || !levels[index]) {
    log().error("LevelLoader: no level object for index " + std::to_string(index) + " (" +
                         std::to_string(levels.size()) + " levels)");
    return;
  }
  levels[index]->setActive(true);
}

void LevelLoader::onStart() {
  int map = PrefsManager::GetMap();
  if (testingGame) {
    ShowLevel(levelNumber - 1);
  } else if (map == 1) {
    levelToLoad = PrefsManager::GetCurrentLevelOfStoryOne();
    ShowLevel(levelToLoad);
  } else if (map == 2) {
    levelToLoad = PrefsManager::GetCurrentLevelOfStoryTwo();
    ShowLevel(levelToLoad);
  }
  AnalyticsReporter::SendLevelStart();
}

}  // namespace game
