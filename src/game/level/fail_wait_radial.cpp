// The countdown runs on game time: behind a failure's frozen world it hardly moves.
#include "game/level/fail_wait_radial.h"

#include <algorithm>

#include "engine/services.h"

namespace game {

WaitRadial LeveFailWaitRadial::Radial;

void LeveFailWaitRadial::showFull(bool shown) {
  if (!radial) return;
  radial->gameObject()->setActive(shown);
  radial->fillAmount = 1;
}

void LeveFailWaitRadial::onEnable() {
  stop = false;
  showFull(true);
}

void LeveFailWaitRadial::onUpdate() {
  if (stop || !radial || radial->fillAmount <= 0) return;
  radial->fillAmount = std::max(0.0f, radial->fillAmount - time().deltaTime / kSeconds);
  if (radial->fillAmount <= 0 && !Radial.empty()) Radial();
}

void LeveFailWaitRadial::Stop() {
  stop = true;
  showFull(false);
}

}  // namespace game
