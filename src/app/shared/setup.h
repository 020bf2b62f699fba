// Wiring of the layers into one engine: types of every layer, build list, store and lock.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/scenario.h"
#include "app/shared/pref_value.h"
#include "engine/data_dir_lock.h"
#include "engine/fwd.h"

namespace app {

void registerAllTypes(eng::TypeRegistry& reg);
// Scenario commands that other layers provide (ads, analytics events).
void addLayerCommands(ScenarioRunner& runner);
// The analytics events kept so far as `expect event` lines, so that a recorded play checks them.
std::vector<std::string> eventExpectations(eng::Engine& engine);
// Reads scenes/build.json ({"scenes": [names in build order]}) and checks every entry; false with
// a log line on a fault.
bool loadBuildList(eng::Engine& engine, std::string* why = nullptr);
// The type of value the game keeps under a profile key it knows (none for another key).
std::optional<PrefValue::Kind> knownPrefKind(const std::string& key);
// "an int", "a float" or "a text".
const char* kindName(PrefValue::Kind kind);
// Where the profile lives when no --data-dir is given: the user's data folder.
std::filesystem::path defaultDataDir();
// What the information dialog of the loaded scene, when it has one, says when a scene fails to load.
inline constexpr const char* kLoadFailedMessage = "The next screen could not be loaded.";
void tellPlayerOfFailedLoads(eng::Engine& engine);
// The information dialog of the screen in front of the player says when progress cannot be saved,
// when it is saved again, and what was kept of a damaged saved game; call once the store is set.
void tellPlayerOfSaving(eng::Engine& engine);
// Called once the data folder and store are set up (the analytics outbox lives there too).
void attachDataDir(eng::Engine& engine, const std::filesystem::path& dir);

}  // namespace app
