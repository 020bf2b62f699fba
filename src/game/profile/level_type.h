// Which player and camera templates a level spawns.
#pragma once

namespace game {

enum class LevelType : int {
  WarriorWithoutHorse = 0,
  WarriorWithHorse = 1,
};

}  // namespace game
