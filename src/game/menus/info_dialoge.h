// The game's one message box: a text, a close control, and the panels that close along with it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/fwd.h"
#include "engine/object.h"

namespace game {

// A list of panels a caller hands to the dialog. The dialog keeps the caller's own list, so
// emptying it at the close empties it for the caller too.
using ObjectList = std::shared_ptr<std::vector<eng::Ref<eng::GameObject>>>;
ObjectList makeObjectList(std::vector<eng::Ref<eng::GameObject>> objects = {});

class InfoDialoge : public eng::Behaviour {
 public:
  eng::Ref<eng::Text> infoText;
  eng::Ref<eng::GameObject> infoDialogeMenu;
  eng::Ref<eng::GameObject> extraDialogeToHide;
  ObjectList extraDialogesToHide = makeObjectList();

  void ShowInformation(const std::string& message);
  void ShowInformation(const std::string& message, eng::GameObject* objectToHide);
  void ShowInformation(const std::string& message, ObjectList objectsToHide);
  // Bound to the dialog's close control.
  void HideDialoges();
};

}  // namespace game
