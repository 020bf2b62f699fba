// UI toolkit behaviour: clicks, value changes and their listeners.
#include "engine/ui.h"

#include <cmath>

#include "engine/engine.h"

namespace eng {

// Runs the listeners of UI events and applies new values to toggles, sliders and text inputs. The
// player's paths (click, type) check usable() first, while the setters do not, so code can change
// an element the player cannot use. A setter stores its value before it invokes the event, and
// returns early when nothing changes, so a listener that writes the same value back does not
// recurse.
void UiEvent::invoke(Engine& engine) const {
  auto bindings = this->bindings;  // a listener may change the lists
  auto code = code_;
  for (auto& b : bindings) {
    GameObject* target = b.target.get();
    if (!target) {
      engine.log().error("binding " + b.type + "." + b.method + ": its target object is gone");
      continue;
    }
    Component* c = target->componentOfType(b.type);
    std::string why;
    if (!c) why = "object '" + target->path() + "' has no " + b.type;
    // The order of the test keeps callMethod off a null component; why already holds the reason
    // then.
    if (!c || !engine.callMethod(*c, b.method, b.arg, &why))
      engine.log().error("binding " + b.type + "." + b.method + ": " + why);
  }
  for (auto& fn : code) fn();
}

bool Button::click() {
  if (!usable()) return false;
  onClick.invoke(engine());
  return true;
}

void Toggle::setIsOn(bool on) {
  if (isOn == on) return;
  isOn = on;
  onValueChanged.invoke(engine());
}

bool Toggle::click() {
  if (!usable()) return false;
  setIsOn(!isOn);
  return true;
}

void Slider::setValue(float v) {
  if (!std::isfinite(v)) return;  // no knob position stands for it
  if (v < minValue) v = minValue;
  if (v > maxValue) v = maxValue;
  if (wholeNumbers) v = std::round(v);
  if (v == value) return;
  value = v;
  onValueChanged.invoke(engine());
}

namespace {
// Cuts a UTF-8 text after `limit` characters, never inside one.
std::string limitChars(const std::string& s, int limit) {
  if (limit <= 0) return s;
  int count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and are not counted. With a limit of 1, "aé"
    // (61 C3 A9) is cut at C3, leaving "a".
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (count == limit) return s.substr(0, i);
      ++count;
    }
  }
  return s;
}
}  // namespace

void InputField::setText(const std::string& t) {
  std::string v = limitChars(t, characterLimit);
  if (v == text) return;
  text = v;
  onValueChanged.invoke(engine());
}

bool InputField::type(const std::string& t) {
  if (!usable()) return false;
  setText(t);
  // Finishing the entry is reported even when the text did not change.
  onEndEdit.invoke(engine());
  return true;
}

}  // namespace eng
