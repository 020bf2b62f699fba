// Showing and hiding the scene objects a level refers to; an empty reference is left alone.
#pragma once
#include <vector>

#include "engine/object.h"

namespace game {

inline void setShown(const eng::Ref<eng::GameObject>& o, bool on) {
  if (o) o->setActive(on);
}

inline void hideAll(const std::vector<eng::Ref<eng::GameObject>>& objects) {
  for (auto& o : objects) setShown(o, false);
}

}  // namespace game
