// Types a text into the text element of its object letter by letter, after a start delay.
#pragma once
#include <string>

#include "engine/routine.h"
#include "engine/ui.h"

namespace kits {

class TypeText : public eng::Behaviour {
 public:
  float startDelay = 0;         // seconds of game time before the first letter
  float letterInterval = 0.05f;  // seconds of game time between letters

  // Clears the text element and types `text` into it; a running typing stops first.
  void Begin(std::string text);
  void Begin(std::string text, float delay);
  void Stop();
  void onDisable() override { Stop(); }  // the engine ends the routine with the object
  bool typing() const { return typing_; }

 private:
  eng::Routine run(std::string text, float delay, unsigned generation);
  bool typing_ = false;
  unsigned generation_ = 0;  // a restarted typing makes the older routine step out
};

}  // namespace kits
