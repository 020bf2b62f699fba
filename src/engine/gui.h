// The immediate-mode GUI a behaviour draws into during the GUI pass (window only).
#pragma once
#include <string>

#include "engine/math.h"

namespace eng {

struct GuiStyle {
  int fontSize = 14;
  Color color;
  bool alignRight = false;
};

class Gui {
 public:
  virtual ~Gui() = default;
  virtual void label(float x, float y, float w, float h, const std::string& text, const GuiStyle& style) = 0;
};

}  // namespace eng
