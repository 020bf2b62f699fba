// The immediate-mode GUI a behaviour draws into during the GUI pass, in screen pixels (origin
// top left, y down), and a twin that records the labels for headless runs and tests.
#pragma once
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

// Where a label's text sits inside its rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct GuiStyle {
  TextAnchor alignment = TextAnchor::UpperLeft;
  int fontSize = 14;  // pixels
  Color color;
};

class Gui {
 public:
  virtual ~Gui() = default;
  virtual void label(float x, float y, float w, float h, const std::string& text, const GuiStyle& style) = 0;
  // A sprite by name in a canvas rect, tinted; drawers without pictures may leave it out.
  virtual void image(float /*x*/, float /*y*/, float /*w*/, float /*h*/, const std::string& /*sprite*/, const Color& /*tint*/) {}
};

struct GuiLabel {
  float x = 0, y = 0, w = 0, h = 0;
  std::string text;
  GuiStyle style;
};

// Keeps every label drawn into it.
class GuiRecord : public Gui {
 public:
  void label(float x, float y, float w, float h, const std::string& text, const GuiStyle& style) override {
    labels.push_back({x, y, w, h, text, style});
  }
  std::vector<GuiLabel> labels;
};

}  // namespace eng
