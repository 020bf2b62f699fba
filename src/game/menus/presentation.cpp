// Blink, frame-time display, font fix and self-hiding objects.
#include "game/menus/presentation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/audio.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/services.h"

namespace game {

// Small display helpers that act on their own object when it is shown, on each frame, or when
// called by name. Blink does the most: onEnable draws new random times over any set in the scene,
// picks the Image or else the Text, and starts a routine that flickers it and leaves it on.
// FPSDisplay smooths the frame time in onUpdate and prints it in onGui.
void Blink::onEnable() {
  eng::Random& rnd = random();
  BeforeStart = rnd.range(0.0f, 0.5f);
  interval = rnd.range(0.5f, 1.2f);
  eng::Behaviour* graphic = getComponent<eng::Image>();
  if (!graphic) graphic = getComponent<eng::Text>();
  imageToToggle = graphic;
  if (!imageToToggle) return;  // nothing to blink
  imageToToggle->setEnabled(defaultState);
  startRoutine(FlickerCoroutine(BeforeStart));
}

eng::Routine Blink::FlickerCoroutine(float delayBeforeStart) {
  co_await eng::WaitSeconds{delayBeforeStart};
  if (clip.valid()) eng::playClipAtPoint(engine(), clip, {0, 0, 0});
  // The graphic may have gone during the wait, so the reference is tested again after each
  // suspension.
  if (!imageToToggle) co_return;
  imageToToggle->setEnabled(!imageToToggle->enabled());
  float t = 0;
  while (t < interval) {
    // Ease-in: the flicker starts slow and speeds up.
    float c = std::clamp(1.0f - std::cos(t * std::numbers::pi_v<float> / 2), 0.0f, 1.0f);
    float speed = 15 + (35 - 15) * c;
    if (!imageToToggle) co_return;
    imageToToggle->setEnabled(std::sin(speed * static_cast<float>(time().time)) > 0);
    co_await eng::NextFrame{};
    // Time counts at half speed, so an interval of 1.0 flickers for about two seconds.
    t += time().deltaTime * 0.5f;
  }
  if (imageToToggle) imageToToggle->setEnabled(true);
}

// Each frame moves the average a tenth of the way: from 20 ms, a 30 ms frame gives 21 ms.
void FPSDisplay::onUpdate() { deltaTime += (time().unscaledDeltaTime - deltaTime) * 0.1f; }

void FPSDisplay::onGui(eng::Gui& gui) {
  const int w = screen().width, h = screen().height;
  eng::GuiStyle style;
  style.alignment = eng::TextAnchor::UpperCenter;
  style.fontSize = h * 4 / 100;
  style.color = {0, 0, 0.5f, 1};
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, 1.0f / deltaTime);
  gui.label(0, 0, static_cast<float>(w), static_cast<float>(h * 2 / 100), text, style);
}

void FontFix::onEnable() {
  if (auto* t = getComponent<eng::Text>()) t->font = theFont;
}

void HideGameobject::HideThis() { gameObject()->setActive(false); }

void registerPresentationTypes(eng::TypeRegistry& reg) {
  reg.add<Blink>("Blink")
      .field("interval", &Blink::interval)
      .field("defaultState", &Blink::defaultState)
      .field("BeforeStart", &Blink::BeforeStart)
      .field("clip", &Blink::clip);
  reg.add<FPSDisplay>("FPSDisplay");
  reg.add<FontFix>("FontFix").field("theFont", &FontFix::theFont);
  reg.add<HideGameobject>("HideGameobject").method("HideThis", &HideGameobject::HideThis);
}

}  // namespace game
