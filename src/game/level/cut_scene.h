// A level's opening cut scene: when its length has played out it reports its end to the controller.
#pragma once
#include "engine/object.h"

namespace game {

class CutScene : public eng::Behaviour {
 public:
  float length = 6;  // seconds of game time
  void onStart() override;
  void End();
};

}  // namespace game
