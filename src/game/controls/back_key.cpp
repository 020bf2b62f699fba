#include "game/controls/back_key.h"

#include "engine/engine.h"
#include "engine/services.h"
#include "engine/ui.h"
#include "engine/ui_pointer.h"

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
  for (const eng::UiBox& box : eng::layoutUi(engine())) {
    auto* key = box.object->getComponent<BackKey>();
    if (!key || !key->isActiveAndEnabled()) continue;
    shown.push_back(key);
    auto* button = box.object->getComponent<eng::Button>();
    if (button && button->usable()) top = button;  // drawn later, so on top
  }
  for (BackKey* key : shown) key->decidedAt_ = frame;
  if (top) top->click();
}

}  // namespace game
