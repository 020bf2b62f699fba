// Small presentation behaviours the scenes place on UI elements: a blinking graphic, the frame-time
// label, a font set on activation, and an operation that hides its own object.
#pragma once
#include <string>

#include "engine/assets.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace game {

class Blink : public eng::Behaviour {
 public:
  eng::Ref<eng::Behaviour> imageToToggle;  // the image or text element of its own object
  float interval = 1;
  bool defaultState = true;
  float BeforeStart = 0;
  eng::AudioClip clip;

  void onEnable() override;
  eng::Routine FlickerCoroutine(float delayBeforeStart);
};

class FPSDisplay : public eng::Behaviour {
 public:
  void onUpdate() override;
  void onGui(eng::Gui& gui) override;
  float smoothed() const { return deltaTime; }

 private:
  float deltaTime = 0;
};

// Gives the text element of its object a set font each time it is shown.
class FontFix : public eng::Behaviour {
 public:
  std::string theFont;  // a font name of the art catalogue

  void onEnable() override;
};

class HideGameobject : public eng::Behaviour {
 public:
  void HideThis();
};

void registerPresentationTypes(eng::TypeRegistry& reg);

}  // namespace game
