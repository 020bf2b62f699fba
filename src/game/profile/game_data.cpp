// Load-time check of the game data: every table long enough, no negative payout, every template set.
#include "game/profile/game_data.h"

namespace game {

namespace {

// Checks a loaded GameData and reports its first problem as text, empty when there is none. Each
// helper returns an empty string or a message that opens with the quoted field name from field(),
// and checkGameData goes through table lengths, signs, single templates and the horse list in that
// order. The data is only read.
std::string field(const char* name) { return std::string("field '") + name + "': "; }

template <class T>
std::string checkLength(const char* name, const std::vector<T>& table) {
  // A longer table passes: with 20 levels, 21 entries are accepted and 19 are reported.
  if (static_cast<int>(table.size()) >= kStoryOneLevelCount) return {};
  return field(name) + std::to_string(table.size()) + " entries, but every one of the " +
         std::to_string(kStoryOneLevelCount) + " story-one levels needs one";
}

// Stops at the first negative entry and names its index; zero is allowed. An empty table passes
// here, so the length check is what catches it.
std::string checkNotNegative(const char* name, const std::vector<int>& table) {
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i] < 0)
      return field(name) + "entry " + std::to_string(i) + " is " + std::to_string(table[i]) +
             ", it cannot be negative";
  return {};
}

std::string checkTemplate(const char* name, const eng::TemplateRef& tpl) {
  return tpl ? std::string() : field(name) + "no template given (expected a template path)";
}

}  // namespace

std::string checkGameData(const GameData& data) {
  // The braced list is built before the loop starts, so all these checks run even if the first one
  // fails; their order only decides which problem is reported.
  for (const std::string& problem : {
           checkLength("levelObjectives", data.levelObjectives),
           checkLength("levelHints", data.levelHints),
           checkLength("levelName", data.levelName),
           checkLength("levelCash", data.levelCash),
           checkLength("levelExperience", data.levelExperience),
           checkNotNegative("levelCash", data.levelCash),
           checkNotNegative("levelExperience", data.levelExperience),
           checkTemplate("warriorWithHorse", data.warriorWithHorse),
           checkTemplate("warriorWithoutHorse", data.warriorWithoutHorse),
           checkTemplate("cameraWarriorWithHorse", data.cameraWarriorWithHorse),
           checkTemplate("cameraWarriorWithoutHorse", data.cameraWarriorWithoutHorse),
       })
    if (!problem.empty()) return problem;
  // A mounted level draws a horse from this list at every spawn point, so it may not be empty.
  if (data.horseTemplates.empty())
    return field("horseTemplates") + "no template given (expected a list of template paths)";
  // Having entries is not enough: a single unset one, at index 2 say, is reported by that index.
  for (size_t i = 0; i < data.horseTemplates.size(); ++i)
    if (!data.horseTemplates[i])
      return field("horseTemplates") + "entry " + std::to_string(i) +
             ": no template given (expected a template path)";
  return {};
}

}  // namespace game
