// The shared per-level tables and the templates a level spawns, loaded once from content/data.
#pragma once
#include <string>
#include <vector>

#include "engine/assets.h"

namespace game {

// Every per-level table is indexed by the story-one level index, so each needs this many entries.
inline constexpr int kStoryOneLevelCount = 20;
inline constexpr const char* kGameDataFile = "data/game_data.json";

// Read only at run time; the level controller, the level screen and the preview share one instance
// through engine.assets().load<GameData>(kGameDataFile).
struct GameData {
  std::vector<std::string> levelObjectives;
  std::vector<std::string> levelHints;
  std::vector<std::string> levelName;
  std::vector<int> levelCash;
  std::vector<int> levelExperience;
  eng::TemplateRef warriorWithHorse;
  eng::TemplateRef warriorWithoutHorse;
  eng::TemplateRef cameraWarriorWithHorse;
  eng::TemplateRef cameraWarriorWithoutHorse;
  std::vector<eng::TemplateRef> horseTemplates;
};

// The whole-value check run after the fields are read: the first problem, naming its field, or
// an empty text when the tables and templates are sound.
std::string checkGameData(const GameData& data);

}  // namespace game
