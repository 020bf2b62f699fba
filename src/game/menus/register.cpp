// Menu types: fields set in the scenes and the methods their controls bind to.
#include "game/menus/register.h"

#include "engine/fields.h"
#include "game/menus/character_selection.h"
#include "game/menus/gun_textures.h"
#include "game/menus/info_dialoge.h"
#include "game/menus/level_select.h"
#include "game/menus/main_menu.h"
#include "game/menus/presentation.h"
#include "game/menus/settings.h"
#include "game/menus/splash.h"
#include "game/menus/top_bar.h"

namespace game {

// Binds the menu components to the type registry: each add ties a string name to a class, and each
// field or method string to a member pointer, so scene data can fill the fields and controls can
// call the methods by name. InfoDialoge and Splash are described in full here, then the same
// registry is handed to one function per remaining group. The strings are separate from the C++
// names, so renaming a member does not change what scenes must write.
void registerMenuTypes(eng::TypeRegistry& reg) {
  reg.add<InfoDialoge>("InfoDialoge")
      .field("infoText", &InfoDialoge::infoText)
      .field("infoDialogeMenu", &InfoDialoge::infoDialogeMenu)
      .method("ShowInformation", static_cast<void (InfoDialoge::*)(const std::string&)>(&InfoDialoge::ShowInformation))
      .method("HideDialoges", &InfoDialoge::HideDialoges);
  // Splash::ao has no entry: it is handed to LoadTheLevel at run time rather than set from a
  // scene.
  reg.add<Splash>("Splash")
      .field("deleteAllWhenStart", &Splash::deleteAllWhenStart)
      .field("startDelay", &Splash::startDelay)
      .field("startingScore", &Splash::startingScore)
      .field("adsManagerTemplate", &Splash::adsManagerTemplate)
      .field("playServices", &Splash::playServices)
      .field("loadingScreen", &Splash::loadingScreen)
      .field("loadingRadial", &Splash::loadingRadial)
      .field("loadingText", &Splash::loadingText)
      .method("ContinueLoading", &Splash::ContinueLoading);
  registerTopBarTypes(reg);
  registerSettingsTypes(reg);
  registerMainMenuTypes(reg);
  registerCharacterSelectionTypes(reg);
  registerLevelSelectTypes(reg);
  registerPresentationTypes(reg);
  registerGunTextureTypes(reg);
}

}  // namespace game
