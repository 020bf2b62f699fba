// The failed screen's five-second radial countdown; announces once when it has run out. It runs on
// game time, so behind a frozen world (a death's failure) it cannot run: the circle then stays
// hidden rather than sit still and look broken; it shows only while it counts down.
#pragma once
#include "engine/event.h"
#include "engine/fwd.h"
#include "engine/object.h"

namespace game {

using WaitRadial = eng::Event<>;

class LeveFailWaitRadial : public eng::Behaviour {
 public:
  static WaitRadial Radial;  // raised when the countdown has run out
  bool stop = false;
  eng::Ref<eng::Image> radial;

  void onEnable() override;
  void onUpdate() override;
  // Stops the countdown, hides it and refills it.
  void Stop();

 private:
  static constexpr float kSeconds = 5;
  // Below this time scale five game seconds would take more than a few minutes.
  static constexpr float kSlowestRunning = 0.02f;
  void showFull(bool shown);
  bool canRun() const;
};

}  // namespace game
