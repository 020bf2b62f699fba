// Start-up of a run. The menu scene must follow this scene in the build list: it is loaded by index.
#include "game/menus/splash.h"

#include "engine/ui.h"
#include "engine/world.h"
#include "game/level/load_the_level.h"
#include "game/profile/prefs_manager.h"

namespace game {

void Splash::onCreate() {
  eng::World e = world();
  e.setTimeScale(1);
  if (deleteAllWhenStart) PrefsManager::DeleteAllData();
  e.app().sleepTimeout = -1;
  if (PrefsManager::IsFirstRun()) PrefsManager::ApplyFirstRunValues(startingScore);
  ContinueLoading();
  PrefsManager::SetNext(0);
}

void Splash::ContinueLoading() {
  if (adsManagerTemplate) world().instantiate(adsManagerTemplate);
  if (playServices) world().instantiate(playServices);
  if (loadingScreen) loadingScreen->setActive(true);
  startRoutine(Method());
}

eng::Routine Splash::Method() {
  if (loadingRadial) loadingRadial->fillAmount = 0;
  if (loadingText) loadingText->text.clear();
  if (loadingScreen) loadingScreen->setActive(true);
  co_await eng::WaitSeconds{static_cast<float>(startDelay)};
  eng::Scene* scene = world().activeScene();
  int next = (scene ? scene->buildIndex() : 0) + 1;
  // The panel is already reset and shown, so the load has no first step of its own.
  startRoutine(LoadTheLevel(*this, ao, next, LoadingScreen{loadingScreen, loadingRadial, loadingText, " %", false}));
}

}  // namespace game
