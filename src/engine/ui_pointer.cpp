// UI layout on the canvas, hit-testing in draw order, and the player's pointer and keys on the UI.
#include "engine/ui_pointer.h"

#include <algorithm>

#include "engine/engine.h"

namespace eng {

namespace {

// `growW` and `growH`: how much wider and taller than authored the parent's rect was laid out.
void layoutInto(GameObject& o, float originX, float originY, float growW, float growH, std::vector<UiBox>& out) {
  // Returning here leaves out the whole subtree, not just this object.
  if (!o.activeSelf() || o.destroyed()) return;
  if (o.rect.present) {
    const UiRect& r = o.rect;
    // On a 1600x720 screen the area starts at x = -160 and growW is 320, so a root rect with
    // anchorX 1 and no stretch lands at -160 + r.x + 320 = r.x + 160.
    originX += r.x + (r.stretch ? 0 : r.anchorX * growW);
    originY += r.y + (r.stretch ? 0 : r.anchorY * growH);
    // A rect that does not stretch keeps its authored size, so its children are laid out with no
    // growth.
    if (!r.stretch) growW = growH = 0;
    out.push_back({&o, originX, originY, r.w + growW, r.h + growH});
  }
  for (size_t i = 0; i < o.children().size(); ++i) layoutInto(*o.children()[i], originX, originY, growW, growH, out);
}

bool takesPointer(const GameObject& o) {
  for (auto& c : o.components()) {
    // A disabled image or selectable lets the pointer through to what was drawn before it.
    if (!c->isActiveAndEnabled()) continue;
    if (dynamic_cast<const Image*>(c.get()) || dynamic_cast<const Selectable*>(c.get())) return true;
  }
  return false;
}

Selectable* owningSelectable(GameObject* o) {
  // The climb starts at the object itself. A selectable that is enabled but not interactable is
  // still returned, so it covers what lies beneath; callers test usable() themselves.
  for (; o; o = o->parent())
    if (auto* s = o->getComponent<Selectable>(); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

const UiBox* boxOf(const std::vector<UiBox>& boxes, const GameObject* o) {
  for (auto& b : boxes)
    if (b.object == o) return &b;
  return nullptr;
}

// Cuts the last UTF-8 character, never half of one.
std::string withoutLastChar(const std::string& s) {
  // For "aé" (61 C3 A9) i steps back from 3 to 2 over the continuation byte, and the cut before C3
  // leaves "a".
  size_t i = s.size();
  while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i;
  return i > 0 ? s.substr(0, i - 1) : std::string();
}

}  // namespace

CanvasArea visibleCanvas(int screenWidth, int screenHeight) {
  CanvasArea a;
  // A screen without a size gets the plain canvas at scale 1, which avoids dividing by a zero
  // scale below.
  if (screenWidth <= 0 || screenHeight <= 0) return a;
  // The smaller ratio fits the whole canvas: 1600x720 gives min(1.25, 1) = 1, so the area is 1600
  // wide, 320 more than the canvas.
  a.scale = std::min(screenWidth / kCanvasWidth, screenHeight / kCanvasHeight);
  a.w = screenWidth / a.scale;
  a.h = screenHeight / a.scale;
  a.x = (kCanvasWidth - a.w) / 2;
  a.y = (kCanvasHeight - a.h) / 2;
  return a;
}

std::vector<UiBox> layoutUi(const Engine& engine) {
  std::vector<UiBox> out;
  CanvasArea area = visibleCanvas(engine.screen().width, engine.screen().height);
  for (Scene* s : engine.scenes())
    for (size_t i = 0; i < s->roots().size(); ++i)
      layoutInto(*s->roots()[i], area.x, area.y, area.w - kCanvasWidth, area.h - kCanvasHeight, out);
  return out;
}

Selectable* selectableAt(const std::vector<UiBox>& boxes, float x, float y) {
  // Boxes are in draw order, so the search runs backwards, and the first hit ends it even when it
  // has no owner.
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
    if (it->contains(x, y) && takesPointer(*it->object)) return owningSelectable(it->object);
  return nullptr;
}

bool uiTakesPointer(const std::vector<UiBox>& boxes, float x, float y) {
  for (const UiBox& b : boxes)
    if (b.contains(x, y) && takesPointer(*b.object)) return true;
  return false;
}

InputField* UiPointer::focused() const {
  InputField* f = focused_.get();
  return f && f->usable() ? f : nullptr;
}

void UiPointer::press(Engine& engine, float x, float y) {
  auto boxes = layoutUi(engine);
  Selectable* s = selectableAt(boxes, x, y);
  // This must come before the focus is dropped, since submit() finds the input through focused().
  // Pressing the focused input again does not finish its entry; release() gives the focus back.
  if (InputField* f = focused(); f && s != f) submit();
  focused_.reset();
  held_ = s && s->usable() ? s : nullptr;
  hovered_ = held_;
  // A slider jumps to the pressed point at once, without waiting for a move.
  if (auto* slider = dynamic_cast<Slider*>(held_.get())) dragSlider(engine, *slider, x);
}

void UiPointer::move(Engine& engine, float x, float y) {
  // A held slider goes on following the pointer outside its box, and the hovered element stays as
  // it was.
  if (auto* slider = dynamic_cast<Slider*>(held_.get())) {
    if (slider->usable()) dragSlider(engine, *slider, x);
    return;
  }
  Selectable* s = selectableAt(layoutUi(engine), x, y);
  hovered_ = s && s->usable() ? s : nullptr;
}

void UiPointer::release(Engine& engine, float x, float y) {
  Selectable* was = held_.get();
  // Cleared before any click, so listeners already see nothing held. A slider needs no click, as
  // press and move have set its value.
  held_.reset();
  if (!was || !was->usable() || dynamic_cast<Slider*>(was)) return;
  // A press that slid off the element before the release is no click.
  if (selectableAt(layoutUi(engine), x, y) != was) return;
  if (auto* b = dynamic_cast<Button*>(was)) b->click();
  else if (auto* t = dynamic_cast<Toggle*>(was)) t->click();
  else if (auto* f = dynamic_cast<InputField*>(was)) focused_ = f;
}

void UiPointer::dragSlider(Engine& engine, Slider& s, float x) {
  auto boxes = layoutUi(engine);
  const UiBox* box = boxOf(boxes, s.gameObject());
  if (!box || box->w <= 0) return;
  // t leaves 0..1 when the pointer is past an end, and setValue clamps the result. With a box at x
  // = 100, 200 wide, and a range of 0..10, a pointer at 150 gives t = 0.25 and the value 2.5.
  float t = (x - box->x) / box->w;
  s.setValue(s.minValue + t * (s.maxValue - s.minValue));
}

void UiPointer::typeText(const std::string& text) {
  // Going through setText applies the character limit and notifies the listeners.
  if (InputField* f = focused()) f->setText(f->text + text);
}

void UiPointer::backspace() {
  if (InputField* f = focused(); f && !f->text.empty()) f->setText(withoutLastChar(f->text));
}

void UiPointer::submit() {
  InputField* f = focused();
  // The focus goes first, so a listener of onEndEdit sees no focused input. An input that is no
  // longer usable loses the focus without the event.
  focused_.reset();
  if (f) f->onEndEdit.invoke(f->engine());
}

}  // namespace eng
