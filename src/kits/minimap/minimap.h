// The minimap kit: a map that centres on its follow target, and the icons of the objects it shows.
#pragma once
#include <string>
#include <vector>

#include "engine/object.h"

namespace kits {

class MinimapItem : public eng::Behaviour {
 public:
  std::string icon = "marker";  // sprite name of the icon
  bool iconShown = false;

  void ShowItem() { iconShown = true; }
  void HideItem() { iconShown = false; }
};

class MinimapMap : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> followTarget;
  float radius = 60;  // metres of the world the map shows around its centre

  void SetFollowTarget(eng::GameObject* t) { followTarget = t; }

  struct Icon {
    const MinimapItem* item;
    eng::Vec3 offset;  // from the map's centre, on the ground plane
  };
  // The shown icons of active items within the radius of the follow target, nearest first.
  std::vector<Icon> visibleIcons() const;
  // Draws the shown icons over the map's own rect, the follow target at its centre, north up.
  void onGui(eng::Gui& gui) override;
};

}  // namespace kits
