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
  // The map turns with this object's facing, which points up; none: it keeps `upYaw` up.
  eng::Ref<eng::GameObject> view;
  // The world's facing (degrees of yaw) that points up on a map without a view: the drawn view's
  // own up, so that what lies above the warrior on the screen lies above him on the map too.
  float upYaw = 0;
  float radius = 60;  // metres of the world the map shows around its centre

  void SetFollowTarget(eng::GameObject* t) { followTarget = t; }
  void SetView(eng::GameObject* v) { view = v; }

  struct Icon {
    const MinimapItem* item;
    eng::Vec3 offset;  // from the map's centre on the ground plane, turned with the view: +z is up
  };
  // The shown icons of active items within the radius of the follow target, nearest first; a dead
  // character's icon goes with it.
  std::vector<Icon> visibleIcons() const;
  // Draws the shown icons over the map's own rect, the follow target at its centre.
  void onGui(eng::Gui& gui) override;
};

}  // namespace kits
