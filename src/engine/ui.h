// The UI toolkit's data model: texts, images, buttons, toggles, sliders and one-line text input.
// A value set from code that changes it notifies the listeners, as a change by the player does.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/registry.h"

namespace eng {

// A listener set in a scene file: target object, component type, method, at most one argument.
struct Binding {
  Ref<GameObject> target;
  std::string type;
  std::string method;
  Value arg;
};

// An event of a UI element: scene bindings plus listeners added from code.
class UiEvent {
 public:
  std::vector<Binding> bindings;
  void addListener(std::function<void()> fn) { code_.push_back(std::move(fn)); }
  void clearCodeListeners() { code_.clear(); }
  void invoke(Engine& engine) const;

 private:
  std::vector<std::function<void()>> code_;
};

class Text : public Behaviour {
 public:
  std::string text;
  int fontSize = 24;
  Color color;
  bool alignCenter = true;
  std::string font;  // a font name; empty = the default font
};

enum class FillMethod { Simple = 0, Horizontal = 1, Radial = 2 };

class Image : public Behaviour {
 public:
  std::string sprite;
  Color color;
  FillMethod fillMethod = FillMethod::Simple;
  float fillAmount = 1;
};

class Selectable : public Behaviour {
 public:
  bool interactable = true;
  // Whether the player could use it now: shown, enabled and interactable.
  bool usable() const { return interactable && isActiveAndEnabled(); }
};

class Button : public Selectable {
 public:
  UiEvent onClick;
  // A click as the player makes it; false (and nothing happens) when the button is not usable.
  bool click();
};

class Toggle : public Selectable {
 public:
  bool isOn = false;
  UiEvent onValueChanged;
  void setIsOn(bool on);
  bool click();  // the player flips it
};

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  UiEvent onValueChanged;
  void setValue(float v);  // clamped to the range, rounded when whole numbers
};

class InputField : public Selectable {
 public:
  std::string text;
  Ref<Text> placeholder;
  int characterLimit = 0;  // 0 = no limit
  UiEvent onValueChanged;
  UiEvent onEndEdit;
  void setText(const std::string& t);  // the limit applies to code and player alike
  bool type(const std::string& t);     // the player types t and finishes the entry
};

void registerUiTypes(TypeRegistry& reg);

}  // namespace eng
