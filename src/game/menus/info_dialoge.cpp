// The message box and its close, which also hides what the callers registered with it.
#include "game/menus/info_dialoge.h"

#include "engine/ui.h"
#include "engine/world.h"

namespace game {

namespace {

// The first scene's controller continues its loading once its message is closed. It is found by
// its registered name, so that this is the one place that knows of it; in the menu and level
// scenes there is none.
void continueFirstSceneLoading(eng::World world) {
  eng::Component* splash = world.findFirstByType("Splash");
  if (!splash) return;
  std::string why;
  if (!world.callMethod(*splash, "ContinueLoading", eng::Value::none(), &why))
    world.log().error("InfoDialoge: " + why);
}

}  // namespace

ObjectList makeObjectList(std::vector<eng::Ref<eng::GameObject>> objects) {
  return std::make_shared<std::vector<eng::Ref<eng::GameObject>>>(std::move(objects));
}

void InfoDialoge::ShowInformation(const std::string& message) {
  if (infoText) infoText->text = message;
  if (infoDialogeMenu) infoDialogeMenu->setActive(true);
}

void InfoDialoge::ShowInformation(const std::string& message, eng::GameObject* objectToHide) {
  ShowInformation(message);
  extraDialogeToHide = objectToHide;
}

void InfoDialoge::ShowInformation(const std::string& message, ObjectList objectsToHide) {
  ShowInformation(message);
  // The list is never absent, only empty.
  extraDialogesToHide = objectsToHide ? std::move(objectsToHide) : makeObjectList();
}

void InfoDialoge::HideDialoges() {
  if (infoDialogeMenu) infoDialogeMenu->setActive(false);
  if (extraDialogeToHide) extraDialogeToHide->setActive(false);
  // A panel may hide others from its own hooks; work on a copy of the entries.
  auto entries = *extraDialogesToHide;
  for (auto& o : entries)
    if (o) o->setActive(false);
  extraDialogeToHide.reset();
  extraDialogesToHide->clear();
  continueFirstSceneLoading(engine());
}

}  // namespace game
