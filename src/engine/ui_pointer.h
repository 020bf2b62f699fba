// Where UI elements sit on the reference canvas, and how the player's pointer and keyboard reach them.
#pragma once
#include <string>
#include <vector>

#include "engine/ui.h"

namespace eng {

// UI rects are pixels of this canvas (origin top-left, y down); a window scales it to fit.
constexpr float kCanvasWidth = 1280;
constexpr float kCanvasHeight = 720;

// The part of the canvas plane a screen shows when the canvas is scaled evenly to fit it whole and
// centred: the canvas itself, and more on the sides (or above and below) of another shape.
struct CanvasArea {
  float x = 0, y = 0, w = kCanvasWidth, h = kCanvasHeight;
  float scale = 1;  // screen pixels per canvas pixel
};
CanvasArea visibleCanvas(int screenWidth, int screenHeight);

// One shown UI element: its object and its rect on the canvas.
struct UiBox {
  GameObject* object = nullptr;
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Every object active in the hierarchy that has a rect, in draw order: loaded scenes in order,
// parents before children, siblings in order. An object without a rect hands its parent's origin on.
// Root rects sit in the area the engine's screen shows (anchors and stretching as UiRect says).
std::vector<UiBox> layoutUi(const Engine& engine);

// The selectable the player reaches at a canvas point: the topmost image or selectable under it
// takes the pointer, and belongs to the selectable on it or on its nearest parent. Null when
// nothing is there or the topmost element belongs to no selectable (a panel covering the rest).
Selectable* selectableAt(const std::vector<UiBox>& boxes, float x, float y);
// Whether the UI takes the pointer at a canvas point (an image or a selectable lies under it), so
// that a press there does not reach the world.
bool uiTakesPointer(const std::vector<UiBox>& boxes, float x, float y);

// The pointer and the keyboard on the UI, as on a touch screen: press and release on the same
// element clicks it, a slider follows the pointer while held, a text input takes the focus when
// clicked and receives typed text until Enter or a press elsewhere finishes the entry.
class UiPointer {
 public:
  void press(Engine& engine, float x, float y);
  void move(Engine& engine, float x, float y);
  void release(Engine& engine, float x, float y);
  void typeText(const std::string& text);
  void backspace();
  void submit();  // finishes the entry of the focused input
  // Drops the focus without finishing the entry (the back key closes the keyboard).
  void cancelFocus() { focused_.reset(); }

  Selectable* hovered() const { return hovered_.get(); }
  Selectable* held() const { return held_.get(); }
  InputField* focused() const;  // null once the input is hidden or no longer usable

 private:
  void dragSlider(Engine& engine, Slider& s, float x);

  Ref<Selectable> hovered_;
  Ref<Selectable> held_;
  Ref<InputField> focused_;
};

}  // namespace eng
