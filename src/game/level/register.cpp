// The level folder's component types with their scene fields and bindable operations.
#include "engine/fields.h"
#include "game/level/companion_ins.h"
#include "game/level/cut_scene.h"
#include "game/level/enemy_manager.h"
#include "game/level/env_patches.h"
#include "game/level/game_state_manager.h"
#include "game/level/fail_wait_radial.h"
#include "game/level/goals.h"
#include "game/level/hazards.h"
#include "game/level/level_loader.h"
#include "game/level/level_manager.h"
#include "game/level/level_objective.h"
#include "game/level/level_progress.h"
#include "game/level/minimap_activator.h"
#include "game/menus/info_dialoge.h"
#include "game/menus/settings.h"
#include "kits/character/character_ai.h"
#include "kits/minimap/minimap.h"
#include "kits/typing/type_text.h"

namespace game {

namespace {

// Each string is the name under which a member is reached from outside the code, and the pointer
// beside it is the member itself. A C++ member can be renamed freely if its string stays, while a
// changed string breaks whatever still uses the old name.
void registerController(eng::TypeRegistry& reg) {
  using G = GameStateManager;
  // LevelCompleted and LevelFailed are each entered twice under one name, once without an argument
  // and once with a float. The casts are needed because the address of an overloaded method is
  // ambiguous until its signature is given. A further overload needs a cast of its own.
  reg.add<G>("GameStateManager")
      .field("buttonAudioSource", &G::buttonAudioSource)
      .field("bgMusicAudioSource", &G::bgMusicAudioSource)
      .field("gameData", &G::gameData)
      .field("objectiveScreen", &G::objectiveScreen)
      .field("skipButton", &G::skipButton)
      .field("objectiveTextwithOutCutScene", &G::objectiveTextwithOutCutScene)
      .field("hintText", &G::hintText)
      .field("pauseButton", &G::pauseButton)
      .field("timeBar", &G::timeBar)
      .field("gameplayScreen", &G::gameplayScreen)
      .field("timeText", &G::timeText)
      .field("winEffect", &G::winEffect)
      .field("loseEffect", &G::loseEffect)
      .field("alarm", &G::alarm)
      .field("gameplayInfo", &G::gameplayInfo)
      .field("gameplayInfoText", &G::gameplayInfoText)
      .field("gamePauseScreen", &G::gamePauseScreen)
      .field("ambientSound", &G::ambientSound)
      .field("ambientMusic", &G::ambientMusic)
      .field("sensitivity", &G::sensitivity)
      .field("levelCompletedScreen", &G::levelCompletedScreen)
      .field("gameRateScreen", &G::gameRateScreen)
      .field("currentEarnedCash", &G::currentEarnedCash)
      .field("nextButton", &G::nextButton)
      .field("levelCompleteText", &G::levelCompleteText)
      .field("doubleRewardBtn", &G::doubleRewardBtn)
      .field("levelFailScreen", &G::levelFailScreen)
      .field("timesUpText", &G::timesUpText)
      .field("failReasonText", &G::failReasonText)
      .field("miniMapObject", &G::miniMapObject)
      .field("miniMap", &G::miniMap)
      .field("skipLevel", &G::skipLevel)
      .field("doubleReward", &G::doubleReward)
      .field("infoDialoge", &G::infoDialoge)
      .field("canvasSceneName", &G::canvasSceneName)
      .field("loading", &G::loading)
      .field("loadingRadial", &G::loadingRadial)
      .field("loadingText", &G::loadingText)
      // Run-time values, readable for tests and scenarios through @GameStateManager.field.
      .field("player", &G::player)
      .field("camera", &G::camera)
      .method("ShowSkipButton", &G::ShowSkipButton)
      .method("CutSceneCompleted", &G::CutSceneCompleted)
      .method("SkipCutScene", &G::SkipCutScene)
      .method("OkButton", &G::OkButton)
      .method("ShowGameplay", &G::ShowGameplay)
      .method("HideGameplay", &G::HideGameplay)
      .method("TimeDown", &G::TimeDown)
      .method("TimeFailed", &G::TimeFailed)
      .method("PauseGame", &G::PauseGame)
      .method("ResumeGame", &G::ResumeGame)
      .method("Set_AmbientSound", &G::Set_AmbientSound)
      .method("Set_AmbientMusic", &G::Set_AmbientMusic)
      .method("BackgroundMusicVolume", &G::BackgroundMusicVolume)
      .method("SetTrue", &G::SetTrue)
      .method("SetFalse", &G::SetFalse)
      .method("ToggleObject", &G::ToggleObject)
      .method("HideGameplayInfo", &G::HideGameplayInfo)
      .method("LevelCompleted", static_cast<void (G::*)()>(&G::LevelCompleted))
      .method("LevelCompleted", static_cast<void (G::*)(float)>(&G::LevelCompleted))
      .method("LevelFailed", static_cast<void (G::*)()>(&G::LevelFailed))
      .method("LevelFailed", static_cast<void (G::*)(float)>(&G::LevelFailed))
      .method("CalculateCashForLevel", &G::CalculateCashForLevel)
      .method("SaveScore", &G::SaveScore)
      .method("RetryButton", &G::RetryButton)
      .method("MainMenuButton", &G::MainMenuButton)
      .method("LevelsButton", &G::LevelsButton)
      .method("NextButton", &G::NextButton)
      .method("DoubleRewardVideo", &G::DoubleRewardVideo)
      .method("SkipLevelWatchVideo", &G::SkipLevelWatchVideo);
}

// The remaining types of the folder are entered one by one, and no entry uses the result of
// another. Members left out here are those the code fills or calls itself, such as the engine
// callbacks of MiniMapActivator.
void registerContent(eng::TypeRegistry& reg) {
  // CutSceneCompleted is also an operation of GameStateManager, so a binding must name the right
  // type as well as the method.
  reg.add<LevelManager>("LevelManager")
      .field("useTime", &LevelManager::useTime)
      .field("seconds", &LevelManager::seconds)
      .field("minutes", &LevelManager::minutes)
      .field("haveCutScene", &LevelManager::haveCutScene)
      .field("mustWatchCutScene", &LevelManager::mustWatchCutScene)
      .field("cutSceneObjects", &LevelManager::cutSceneObjects)
      .field("skipTime", &LevelManager::skipTime)
      .field("useMinimap", &LevelManager::useMinimap)
      .field("levelType", &LevelManager::levelType)
      .field("playerInsPosition", &LevelManager::playerInsPosition)
      .field("companionInsPosition", &LevelManager::companionInsPosition)
      .field("horseInsPositions", &LevelManager::horseInsPositions)
      .field("lastTask", &LevelManager::lastTask)
      .method("CutSceneCompleted", &LevelManager::CutSceneCompleted);
  // The list of levels and the test settings are plain fields, and HideAllLevels is the one
  // operation open to bindings.
  reg.add<LevelLoader>("LevelLoader")
      .field("levels", &LevelLoader::levels)
      .field("testingGame", &LevelLoader::testingGame)
      .field("levelNumber", &LevelLoader::levelNumber)
      .method("HideAllLevels", &LevelLoader::HideAllLevels);
  // The companions are a field, and InstantiateCompanion can be bound like any other operation.
  reg.add<CompanionIns>("CompanionIns")
      .field("companions", &CompanionIns::companions)
      .method("InstantiateCompanion", &CompanionIns::InstantiateCompanion);
  // Both the hiding of all patches and the loading of one can be bound separately.
  reg.add<EnvPatchLoader>("EnvPatchLoader")
      .field("patches", &EnvPatchLoader::patches)
      .method("HideAllPatches", &EnvPatchLoader::HideAllPatches)
      .method("LoadPatch", &EnvPatchLoader::LoadPatch);
  // The field counter is left out because SetObjectiveIndex writes it. The texts and gameData are
  // each tested before use there, so a scene may leave some of them empty. Without gameData only
  // the counter changes.
  reg.add<LevelObjective>("LevelObjective")
      .field("missionCounterText", &LevelObjective::missionCounterText)
      .field("objectiveText", &LevelObjective::objectiveText)
      .field("expText", &LevelObjective::expText)
      .field("levelCashText", &LevelObjective::levelCashText)
      .field("gameData", &LevelObjective::gameData)
      .method("SetObjectiveIndex", &LevelObjective::SetObjectiveIndex)
      .method("StopTexting", &LevelObjective::StopTexting);
  // This holds a list, and is a different type from LevelFlag below. The counter line of
  // LevelProgress is built from LevelFlag components found in the level, not from this list.
  reg.add<Flags>("Flags").field("flags", &Flags::flags);
  // LevelProgress offers a task as the goal only while a box collider on the same object is
  // enabled. That collider is not among the fields here, so it has to be set up on the object
  // itself.
  reg.add<LevelTask>("LevelTask")
      .field("source", &LevelTask::source)
      .field("chestClip", &LevelTask::chestClip)
      .method("OpenGate", &LevelTask::OpenGate);
  // No fields are needed: LevelProgress finds the finish by its component type and uses only the
  // object it sits on.
  reg.add<FinishPoint>("FinishPoint");
  // Only the text is set from outside. Flags, waypoints and the enemy total are gathered when play
  // starts, so there is nothing else to fill in.
  reg.add<LevelProgress>("LevelProgress").field("counterText", &LevelProgress::counterText);
  // LevelProgress keeps references to these components and counts one as taken when its reference
  // has gone empty.
  reg.add<LevelFlag>("LevelFlag").field("audioSource", &LevelFlag::audioSource);
  // The spelling of "nextWapoint" is the same in the string and in the member, and has to be kept
  // by whatever refers to it by name.
  reg.add<Waypoint>("Waypoint")
      .field("nextWapoint", &Waypoint::nextWapoint)
      .field("clip", &Waypoint::clip)
      .field("isLast", &Waypoint::isLast)
      .method("Method", &Waypoint::Method);
  // Doors and handles both have a field called door but are separate types. When both are shown in
  // a level, LevelProgress points at a handle first.
  reg.add<DoorOpen>("DoorOpen").field("door", &DoorOpen::door);
  reg.add<DoorHandle>("DoorHandle").field("door", &DoorHandle::door);
  reg.add<DontTouchThisObject>("DontTouchThisObject").field("reason", &DontTouchThisObject::reason);
  reg.add<HorseShowInfo>("HorseShowInfo")
      .field("msg", &HorseShowInfo::msg)
      .field("timeDelay", &HorseShowInfo::timeDelay);
  using Stealth = vActiveEnemyFromStealth;
  // The alias only shortens the lines below. The registered name is the full one, with its leading
  // lower-case letter.
  reg.add<Stealth>("vActiveEnemyFromStealth")
      .field("stealthTrigger", &Stealth::stealthTrigger)
      .field("fieldOfView", &Stealth::fieldOfView)
      .field("maxDetectDistance", &Stealth::maxDetectDistance)
      .field("minDetectDistance", &Stealth::minDetectDistance)
      .field("distanceToLostTarget", &Stealth::distanceToLostTarget)
      .field("characterAI", &Stealth::characterAI);
  // The registered name is spelled exactly like the class, so a lookup has to use that spelling
  // too. The field stop and the method Stop differ only in case.
  reg.add<LeveFailWaitRadial>("LeveFailWaitRadial")
      .field("stop", &LeveFailWaitRadial::stop)
      .field("radial", &LeveFailWaitRadial::radial)
      .method("Stop", &LeveFailWaitRadial::Stop);
  reg.add<CutScene>("CutScene").field("length", &CutScene::length).method("End", &CutScene::End);
  // The field miniMap is left out because onCreate takes it from the same object. The type
  // defaults to Enemy, so a companion, horse or waypoint has to set npcType, or onStart adds it to
  // the enemy roster.
  reg.add<MiniMapActivator>("MiniMapActivator")
      .field("npcType", &MiniMapActivator::npcType)
      .method("ActivateItem", &MiniMapActivator::ActivateItem)
      .method("HideFromMap", &MiniMapActivator::HideFromMap);
  // The enemy list is open as a field, yet it also grows during play: each MiniMapActivator of
  // type Enemy adds its object from onStart. LevelProgress reads the size of the same list for
  // "Enemies left".
  reg.add<EnemyManager>("EnemyManager")
      .field("currentEnemies", &EnemyManager::currentEnemies)
      .field("currentCompanion", &EnemyManager::currentCompanion)
      .field("lastTask", &EnemyManager::lastTask)
      .field("source", &EnemyManager::source)
      .field("killClip", &EnemyManager::killClip)
      .method("AddEnemy", &EnemyManager::AddEnemy)
      .method("AddCompanion", &EnemyManager::AddCompanion)
      .method("EnemyKilled", &EnemyManager::EnemyKilled)
      .method("CompanionKilled", &EnemyManager::CompanionKilled)
      .method("PlayerKilled", &EnemyManager::PlayerKilled);
}

}  // namespace

// The one entry point of the folder's registration. A new component type goes into one of the two
// helpers, which are visible only in this file.
void registerLevelTypes(eng::TypeRegistry& reg) {
  registerController(reg);
  registerContent(reg);
}

}  // namespace game
