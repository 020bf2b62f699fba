// Registers the engine's own component types for scene files and bindings.
#include "engine/audio.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/renderer.h"
#include "engine/ui.h"

namespace eng {

// Ties each C++ member to the name used for it in data, so renaming a member need not change the
// data, while changing a string does. The reader and printer of each field follow from the
// member's type, and a type without a FieldCodec does not compile.
void registerEngineTypes(TypeRegistry& reg) {
  reg.add<Text>("Text").field("text", &Text::text).field("fontSize", &Text::fontSize)
      .field("color", &Text::color).field("alignCenter", &Text::alignCenter).field("font", &Text::font);
  reg.add<Image>("Image").field("sprite", &Image::sprite).field("color", &Image::color)
      .field("fillMethod", &Image::fillMethod).field("fillAmount", &Image::fillAmount);
  // Must come before the four types that name it as base: base() throws when it finds no
  // registered base.
  reg.add<Selectable>("Selectable").field("interactable", &Selectable::interactable);
  // Base fields go to the front, so Button's list is interactable, then onClick.
  reg.add<Button>("Button").base<Selectable>(reg).field("onClick", &Button::onClick);
  reg.add<Toggle>("Toggle").base<Selectable>(reg).field("isOn", &Toggle::isOn)
      .field("onValueChanged", &Toggle::onValueChanged);
  reg.add<Slider>("Slider").base<Selectable>(reg).field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue).field("wholeNumbers", &Slider::wholeNumbers)
      .field("value", &Slider::value).field("onValueChanged", &Slider::onValueChanged);
  // Both events are plain fields here, read from data like the text and the limit.
  reg.add<InputField>("InputField").base<Selectable>(reg).field("text", &InputField::text)
      .field("placeholder", &InputField::placeholder).field("characterLimit", &InputField::characterLimit)
      .field("onValueChanged", &InputField::onValueChanged).field("onEndEdit", &InputField::onEndEdit);
  // Play and Stop become callable by name through Engine::callMethod.
  reg.add<AudioSource>("AudioSource").field("clip", &AudioSource::clip).field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop).field("playOnAwake", &AudioSource::playOnAwake)
      .method("Play", &AudioSource::Play).method("Stop", &AudioSource::Stop);
  // The argument kind is deduced from SetTrigger's signature through ArgOf.
  reg.add<Animator>("Animator").method("SetTrigger", &Animator::SetTrigger);
  reg.add<SphereCollider>("SphereCollider").field("isTrigger", &SphereCollider::isTrigger)
      .field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
  reg.add<BoxCollider>("BoxCollider").field("isTrigger", &BoxCollider::isTrigger)
      .field("center", &BoxCollider::center).field("size", &BoxCollider::size);
  registerRenderer(reg);
}

}  // namespace eng
