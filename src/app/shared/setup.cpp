// Wiring of the layers: every layer's types and scenario commands, and the build list.
#include "app/shared/setup.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "game/level/game_state_manager.h"
#include "game/menus/info_dialoge.h"
#include "game/menus/level_select.h"
#include "game/menus/save_notices.h"
#include "game/profile/prefs_manager.h"
#include "game/register.h"
#include "kits/register.h"
#include "sdk/ads/ads_commands.h"
#include "sdk/analytics/analytics_service.h"
#include "sdk/register.h"

namespace app {

void registerAllTypes(eng::TypeRegistry& reg) {
  kits::registerKitTypes(reg);
  sdk::registerSdkTypes(reg);
  game::registerGameTypes(reg);
}

namespace {

const char* kEventUsage = "expect event NAME KEY=VALUE";

// expect event NAME KEY=VALUE: some kept analytics event NAME carries that parameter value.
bool expectEvent(eng::Engine& engine, const std::vector<std::string>& w, std::string& why) {
  // The words include the command itself: w[0] is expect, w[1] is event, w[2] the name and w[3]
  // the pair, so any other count is a usage error. The split is at the first =, so a=b=c gives key
  // a and value b=c; an empty key is refused, an empty value is not.
  size_t eq = w.size() == 4 ? w[3].find('=') : std::string::npos;
  if (eq == std::string::npos || eq == 0) {
    why = std::string("usage: ") + kEventUsage;
    return false;
  }
  const std::string& name = w[2];
  std::string key = w[3].substr(0, eq), value = w[3].substr(eq + 1);
  // One enclosing pair of quotes comes off, so "3" and 3 expect the same value. The size check
  // keeps a lone quote from counting as both ends of a pair.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  const auto& service = sdk::AnalyticsService::of(engine);
  if (service.sent(name, key, value) > 0) return true;
  // On a miss, the message gathers what each kept event of that name held under the key, in the
  // order of recent(). Two such events, one with level=1 and one without level, read: level=1,
  // level=(none).
  std::string seen;
  for (const auto& e : service.recent()) {
    if (e.name != name) continue;
    auto it = e.parameters.find(key);
    seen += (seen.empty() ? "" : ", ") + key + "=" + (it == e.parameters.end() ? "(none)" : it->second);
  }
  why = "event " + name + ": expected " + key + "=" + value + ", seen " + (seen.empty() ? "no such event" : seen);
  return false;
}

}  // namespace

std::vector<std::string> eventExpectations(eng::Engine& engine) {
  auto quoted = [](const std::string& v) {
    std::string out = "\"";
    // A quote or backslash in the value gets a backslash in front, so a"b is written as "a\"b".
    for (char c : v) out += (c == '"' || c == '\\' ? "\\" : "") + std::string(1, c);
    return out + '"';
  };
  std::vector<std::string> lines;
  for (const auto& e : sdk::AnalyticsService::of(engine).recent()) {
    // With no KEY=VALUE to write, the event is left as a comment line. These lines skip the
    // duplicate check below, so each such event adds its own.
    if (e.parameters.empty()) lines.push_back("# event " + e.name + " (it carries no parameter to expect)");
    for (const auto& [key, value] : e.parameters) {
      std::string line = "expect event " + e.name + " " + key + "=" + quoted(value);
      // A line already listed is not added again, and the rest keep the order in which they first
      // appeared.
      if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
    }
  }
  return lines;
}

void addLayerCommands(ScenarioRunner& runner) {
  runner.addCommand("expect event", kEventUsage, expectEvent);
  runner.addCommand("ads", sdk::kAdsUsage, sdk::runAdsCommand);
}

void tellPlayerOfFailedLoads(eng::Engine& engine) {
  // The log has the file and the reason; the player gets a short word instead of a loading screen
  // that never ends.
  engine.onSceneLoadFailed([&engine](const std::string&) {
    // The loading panel that was shown for the load would cover the dialog; the player stays where
    // they were instead.
    auto hide = [](eng::GameObject* panel) {
      if (panel) panel->setActive(false);
    };
    if (auto* level = engine.findFirst<game::GameStateManager>()) hide(level->loading.get());
    if (auto* levels = engine.findFirst<game::LevelSelect>()) hide(levels->Loading.get());
    if (auto* dialog = engine.findFirst<game::InfoDialoge>()) dialog->ShowInformation(kLoadFailedMessage);
  });
}

void tellPlayerOfSaving(eng::Engine& engine) { engine.service<game::SaveNotices>(game::SaveNotices::kObjectName); }

void attachDataDir(eng::Engine& engine, const std::filesystem::path& dir) {
  sdk::AnalyticsService::of(engine).setDataDir(dir);
}

// Every fault, from reading the file to checking the names, arrives as an exception at the one
// catch, which logs it and copies it to why unless that is null.
bool loadBuildList(eng::Engine& engine, std::string* why) {
  try {
    nlohmann::json j = engine.assets().readJson("scenes/build.json");
    // The order matters: contains and the lookup by name are reached only once j is known to be an
    // object.
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
      throw eng::LoadError("scenes/build.json: expected {\"scenes\": [names]}");
    std::vector<std::string> names;
    for (auto& n : j["scenes"]) {
      if (!n.is_string()) throw eng::LoadError("scenes/build.json: scene names are texts");
      names.push_back(n.get<std::string>());
    }
    // The list is set before it is checked, because checkBuildList works on the engine's own list.
    // After a failed check the engine still holds it, so callers must go by the return value.
    engine.setBuildList(std::move(names));
    if (std::string problem = engine.checkBuildList(); !problem.empty())
      throw eng::LoadError("scenes/build.json: " + problem);
    return true;
  } catch (const std::exception& e) {
    engine.log().error(e.what());
    if (why) *why = e.what();
    return false;
  }
}

std::optional<PrefValue::Kind> knownPrefKind(const std::string& key) {
  using P = game::PrefsManager;
  if (key == P::PlayerNamePref) return PrefValue::Kind::Text;
  if (key == P::SensitivityPref) return PrefValue::Kind::Float;
  static const char* const ints[] = {
      P::FirstRunPref, P::IsGDPRSetPref, P::GDPRValuePref, P::AmbientSoundPref, P::AmbientMusicPref,
      P::AmbientColorPref, P::QualityPref, P::ResolutionPref, P::IsPlayerNameSetPref, P::CashPref, P::MapPref,
      P::LevelsOfStory_OnePref, P::LevelsOfStory_TwoPref, P::CurrentLevelOfStoryOnePref, P::CurrentLevelOfStoryTwoPref,
      P::CurrentlySelectedPlayerPref, P::CurrentlySelectedSkinPref, P::RateGamePref, P::TutorialPref, P::NextPref,
      P::HeadshotPref, P::EnemyKilledPred, P::NightModePref};
  for (const char* k : ints)
    if (key == k) return PrefValue::Kind::Int;
  std::string_view unlock = P::UnlockPlayerPref;
  // Keys made of the unlock prefix and a number are ints too. The prefix followed by 12 matches;
  // the bare prefix, or the prefix followed by 1a, does not.
  if (key.size() > unlock.size() && key.starts_with(unlock) &&
      key.find_first_not_of("0123456789", unlock.size()) == std::string::npos)
    return PrefValue::Kind::Int;
  return std::nullopt;
}

const char* kindName(PrefValue::Kind kind) {
  switch (kind) {
    case PrefValue::Kind::Int: return "an int";
    case PrefValue::Kind::Float: return "a float";
    case PrefValue::Kind::Text: return "a text";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

// The first variable that is set and not empty wins; with only HOME=/home/user the result is
// /home/user/.local/share/warrior. This only builds the path and creates no folder.
std::filesystem::path defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "warrior";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/warrior";
  return std::filesystem::current_path() / "warrior-data";
}

}  // namespace app
