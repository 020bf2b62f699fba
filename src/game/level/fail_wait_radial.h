// The failed screen's five-second radial countdown; announces once when it has run out.
#pragma once
#include "engine/event.h"
#include "engine/ui.h"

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
  void showFull(bool shown);
};

}  // namespace game
