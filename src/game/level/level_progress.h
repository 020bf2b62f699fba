// What a player needs to see of a level's progress: the HUD's counter line (banners taken,
// markers passed, enemies left, where the level counts them) and the current goal, whose renderer
// is marked so that the window points at it from the screen's edge while it is off screen.
#pragma once
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/renderer.h"
#include "engine/ui.h"

namespace game {

class LevelFlag;
class Waypoint;

class LevelProgress : public eng::Behaviour {
 public:
  eng::Ref<eng::Text> counterText;  // hidden where the level counts nothing

  void onUpdate() override;
  // The counter line now ("Banners 1/3", "Markers 2/4", "Enemies left: 2", joined).
  std::string counterLine() const;
  // Where the player should go now: the next waypoint, a door, the chest, the nearest flag, the
  // finish, else the nearest enemy; null before play or when nothing is left.
  eng::GameObject* goal() const;

 private:
  void gather(eng::GameObject& level);
  void mark(eng::GameObject* target);
  bool gathered_ = false;
  eng::Ref<eng::GameObject> level_;
  std::vector<eng::Ref<LevelFlag>> flags_;  // an empty one was taken (its component goes)
  std::vector<eng::Ref<Waypoint>> waypoints_;
  size_t enemyTotal_ = 0;
  eng::Ref<eng::Renderer> marked_;
};

}  // namespace game
