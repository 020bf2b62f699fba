#include "game/controls/back_key.h"

#include "engine/services.h"
#include "engine/ui.h"
#include "engine/ui_pointer.h"
#include "engine/world.h"

namespace game {

void BackKey::onUpdate() {
  const long long frame = time().frameCount;
  if (lastFrame_ != frame - 1) shownSince_ = frame;
  lastFrame_ = frame;
  // One press presses one button: the first back button to see it picks the top one for all of
  // them, and a button that a click just showed waits for the next press.
  if (!input().keyDown("escape") || decidedAt_ == frame || shownSince_ == frame) return;
  std::vector<BackKey*> shown;
  eng::Button* top = nullptr;
  const eng::UiBox* topBox = nullptr;
  const std::vector<eng::UiBox> boxes = eng::layoutUi(engine());
  for (const eng::UiBox& box : boxes) {
    auto* key = box.object->getComponent<BackKey>();
    if (!key || !key->isActiveAndEnabled()) continue;
    shown.push_back(key);
    auto* button = box.object->getComponent<eng::Button>();
    if (button && button->usable()) {
      top = button;  // drawn later, so on top
      topBox = &box;
    }
  }
  for (BackKey* key : shown) key->decidedAt_ = frame;
  // The key closes the topmost layer only: a dialog or a video over the top back button that has
  // none of its own keeps the key from what lies under it, as it keeps a finger.
  if (top && eng::selectableAt(boxes, topBox->x + topBox->w / 2, topBox->y + topBox->h / 2) == top) top->click();
}

}  // namespace game
