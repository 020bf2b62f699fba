// The phone's back key (Escape on a desktop) presses the button that carries a BackKey and is drawn
// on top of the others shown: Pause in play, Resume on the pause screen, a dialog's Close over it.
// Nothing may be drawn over that button: each press closes one layer, the topmost.
#pragma once
#include "engine/object.h"

namespace game {

class BackKey : public eng::Behaviour {
 public:
  void onUpdate() override;

 private:
  long long shownSince_ = -1, lastFrame_ = -1;  // frames: shown since, last updated
  long long decidedAt_ = -1;  // the frame whose key press the shown back buttons settled
};

}  // namespace game
