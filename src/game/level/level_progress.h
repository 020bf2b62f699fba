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

class DoorHandle;
class DoorOpen;
class FinishPoint;
class LevelFlag;
class LevelTask;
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
  // The level's doors, tasks and finish, gathered again only when the scenes' content changed.
  void refreshFound() const;
  void mark(eng::GameObject* target);
  bool gathered_ = false;
  eng::Ref<eng::GameObject> level_;
  std::vector<eng::Ref<LevelFlag>> flags_;  // an empty one was taken (its component goes)
  std::vector<eng::Ref<Waypoint>> waypoints_;
  size_t enemyTotal_ = 0;
  eng::Ref<eng::Renderer> marked_;
  struct Found {
    std::vector<eng::Ref<DoorHandle>> handles;
    std::vector<eng::Ref<DoorOpen>> doors;
    std::vector<eng::Ref<LevelTask>> tasks;
    std::vector<eng::Ref<FinishPoint>> finishes;
    unsigned long long at = 0;  // the engine's content version they were gathered at
  };
  mutable Found found_;
  // The counts the counter line was last written for: the line is rebuilt only when they change.
  struct Counts {
    size_t banners = 0, markers = 0, enemies = 0;
    bool operator==(const Counts&) const = default;
  };
  Counts counts() const;
  std::string line_;
  Counts lineCounts_;
  bool lineSet_ = false;
};

}  // namespace game
