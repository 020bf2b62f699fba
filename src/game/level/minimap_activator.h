// Marker on enemies, companions, horses and waypoints: registers with the roster, shows its icon
// when play starts.
#pragma once
#include "engine/object.h"

namespace kits { class MinimapItem; }

namespace game {

class MiniMapActivator : public eng::Behaviour {
 public:
  enum class NPCType { Companion = 0, Enemy = 1, Horse = 2, Waypoint = 3 };

  eng::Ref<kits::MinimapItem> miniMap;
  NPCType npcType = NPCType::Enemy;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onStart() override;
  void ActivateItem();
  void HideFromMap();
};

}  // namespace game
