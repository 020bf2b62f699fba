// A fresh engine with the game's types, in a level of story one, its objective screen's OK pressed.
#pragma once
#include <filesystem>
#include <memory>

#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "engine/ui.h"
#include "game/register.h"
#include "kits/register.h"
#include "sdk/register.h"

// Builds an engine on the profile in `dir`, registers the types of the three layers before the
// scene is loaded, stores the prefs `Map` and `CurrentLevelOfStoryOne` ahead of that load, and
// returns the engine with two frames of length `frame` played and OK clicked, if that button is
// found.
inline std::unique_ptr<eng::Engine> startLevel(const std::filesystem::path& dir, int level, float frame) {
  auto engine = std::make_unique<eng::Engine>();
  engine->setPrefs(std::make_unique<eng::PrefsStore>(dir / "prefs.db", engine->log()));
  kits::registerKitTypes(engine->types());
  sdk::registerSdkTypes(engine->types());
  game::registerGameTypes(engine->types());
  engine->setBuildList({"Splash", "Menus", "StoryOne_Levels"});
  engine->prefs().setInt("Map", 1);
  engine->prefs().setInt("CurrentLevelOfStoryOne", level);
  engine->loadSceneNow("StoryOne_Levels");
  engine->runFrames(2, frame);
  if (auto* ok = engine->findPath("Canvas/ObjectiveScreen/OkButton"))
    if (auto* b = ok->getComponent<eng::Button>()) b->click();
  return engine;
}
