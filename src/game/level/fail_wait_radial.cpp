// The countdown runs on game time: behind a failure's frozen world it hardly moves.
#include "game/level/fail_wait_radial.h"

#include <algorithm>

#include "engine/services.h"
#include "engine/ui.h"

namespace game {

// The image's fill is itself the clock: 1 is full, and each frame takes off its share of kSeconds.
WaitRadial LeveFailWaitRadial::Radial;

void LeveFailWaitRadial::showFull(bool shown) {
  if (!radial) return;
  radial->gameObject()->setActive(shown);
  radial->fillAmount = 1;
}

// At a time scale of 0.05 the countdown still runs, taking 100 real seconds; at 0 it is hidden.
bool LeveFailWaitRadial::canRun() const { return time().timeScale >= kSlowestRunning; }

void LeveFailWaitRadial::onEnable() {
  stop = false;
  showFull(canRun());
}

void LeveFailWaitRadial::onUpdate() {
  if (stop || !radial) return;
  bool running = radial->fillAmount > 0 && canRun();
  radial->gameObject()->setActive(running);
  // An empty circle returns here, so Radial is not raised again until a refill.
  if (radial->fillAmount <= 0) return;
  radial->fillAmount = std::max(0.0f, radial->fillAmount - time().deltaTime / kSeconds);
  if (radial->fillAmount <= 0) {
    radial->gameObject()->setActive(false);
    if (!Radial.empty()) Radial();
  }
}

void LeveFailWaitRadial::Stop() {
  stop = true;
  showFull(false);
}

}  // namespace game
