// Wiring of the layers: every layer's types and scenario commands, and the build list.
#include "app/setup.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "game/register.h"
#include "kits/register.h"
#include "sdk/register.h"

namespace app {

// Joins the engine to the layers above it: the three layers put their types in one registry, the
// scene list is read from the content's JSON, and a default profile folder is worked out from the
// environment.
void registerAllTypes(eng::TypeRegistry& reg) {
  kits::registerKitTypes(reg);
  sdk::registerSdkTypes(reg);
  game::registerGameTypes(reg);
}

void addLayerCommands(ScenarioRunner& runner) { (void)runner; }

void attachDataDir(eng::Engine& engine, const std::filesystem::path& dir) {
  (void)engine;
  (void)dir;
}

// Names are gathered in full before setBuildList, so a bad entry leaves the engine's list as it
// was; an empty array is accepted.
bool loadBuildList(eng::Engine& engine) {
  try {
    nlohmann::json j = engine.assets().readJson("scenes/build.json");
    // contains() goes first because [] on a non-const object would insert a null for a missing
    // key.
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
      throw eng::LoadError("scenes/build.json: expected {\"scenes\": [names]}");
    std::vector<std::string> names;
    for (auto& n : j["scenes"]) {
      if (!n.is_string()) throw eng::LoadError("scenes/build.json: scene names are texts");
      names.push_back(n.get<std::string>());
    }
    engine.setBuildList(std::move(names));
    return true;
  } catch (const std::exception& e) {
    engine.log().error(e.what());
    return false;
  }
}

// An empty variable counts as unset. With XDG_DATA_HOME unset and HOME=/home/u the result is
// /home/u/.local/share/warrior; the folder is not created here.
std::filesystem::path defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "warrior";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/warrior";
  // Depends on the working directory, so a start from another folder gets another profile.
  return std::filesystem::current_path() / "warrior-data";
}

}  // namespace app
