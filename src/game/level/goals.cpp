// Goals ask the controller for a completion; the task fires once, a finish point stays armed, a
// flag of a flag level is taken once, a waypoint hides itself after its sound.
#include "game/level/goals.h"

#include <string>

#include "engine/physics.h"
#include "engine/renderer.h"
#include "engine/world.h"
#include "game/level/enemy_manager.h"
#include "game/level/game_state_manager.h"
#include "game/level/shown.h"
#include "game/profile/prefs_manager.h"
#include "kits/horse/horse.h"
#include "kits/tween/tween.h"

namespace game {

namespace {
void complete(float delay) {
  if (GameStateManager::instance) GameStateManager::instance->LevelCompleted(delay);
}
bool noEnemyLeft() { return !EnemyManager::instance || EnemyManager::instance->currentEnemies.empty(); }
void disableBox(eng::GameObject* o) {
  if (auto* box = o->getComponent<eng::BoxCollider>()) box->setEnabled(false);
}
}  // namespace

bool isPlayer(const eng::Collider& other) { return other.gameObject()->tag() == "Player"; }

void showState(eng::GameObject* o, const char* state) {
  if (auto* look = o ? o->getComponent<eng::Renderer>() : nullptr) look->animationState = state;
}

namespace {
// The gates of the task's level that the "OpenDoor" tweens move.
void showGatesOpening(eng::GameObject& o) {
  if (auto* t = o.getComponent<kits::Tween>(); t && t->id == "OpenDoor" && t->playing()) showState(&o, "open");
  for (auto& c : o.children()) showGatesOpening(*c);
}
}  // namespace

void LevelTask::OpenGate() {
  kits::Tweens::PlayById(engine(), "OpenDoor");
  if (eng::GameObject* level = gameObject()->parent()) showGatesOpening(*level);
}

void LevelTask::onTriggerEnter(eng::Collider& other) {
  if (!isPlayer(other)) return;
  disableBox(gameObject());
  // Seen opening and heard the moment it is reached; the level completes as its sound ends.
  showState(gameObject(), "open");
  if (source) source->PlayOneShot(chestClip);
  complete(chestClip.length);
}

void FinishPoint::onTriggerEnter(eng::Collider& other) {
  if (isPlayer(other)) complete(2.0f);
}

void LevelFlag::showLooks(bool first, bool second) {
  auto& kids = gameObject()->children();
  if (kids.size() > 0) kids[0]->setActive(first);
  if (kids.size() > 1) kids[1]->setActive(second);
}

void LevelFlag::onStart() {
  log().info("Flag Length " + std::to_string(world().findWithTag("Flag").size()));
  int level = PrefsManager::GetCurrentLevelOfStoryOne();
  if (level == 17) showLooks(true, true);
  if (level == 19) showLooks(false, true);
}

void LevelFlag::onTriggerEnter(eng::Collider& other) {
  if (!isPlayer(other) || taken_) return;
  if (audioSource) audioSource->Play();
  int level = PrefsManager::GetCurrentLevelOfStoryOne();
  if (level != 17 && level != 19) return;
  taken_ = true;
  if (level == 17) {
    showLooks(false, false);
    gameObject()->setTag("Untagged");
  } else {
    showLooks(true, false);
  }
  showState(gameObject(), "taken");
  for (auto& look : gameObject()->children()) showState(look.get(), "taken");
  size_t flags = world().findWithTag("Flag").size();
  std::string count = "Flag Length " + std::to_string(flags);
  if (flags == (level == 17 ? 0u : 11u) && noEnemyLeft()) {
    log().info(count);
    complete(1.0f);
  }
  if (level == 19) log().info(count);
  world().destroy(this);
}

void Flags::onStart() {
  int level = PrefsManager::GetCurrentLevelOfStoryOne();
  setShown(flags, !(level >= 17 && level <= 19));
}

void Waypoint::onStart() { source = gameObject()->getComponent<eng::AudioSource>(); }

// Only a horse's step passes a waypoint. Anything else (the warrior on foot, the horse's body)
// leaves it shown and armed: hiding it then would break the chain and the level could not be won.
void Waypoint::onTriggerEnter(eng::Collider& other) {
  if (!other.gameObject()->getComponent<kits::HorseStepTrigger>() || passed_) return;
  passed_ = true;
  // The marker shows it was passed (the window can flash it) while its sound plays out.
  if (auto* look = getComponent<eng::Renderer>()) look->animationState = "passed";
  if (nextWapoint) {
    nextWapoint->setActive(true);
    disableBox(gameObject());
    if (source) source->PlayOneShot(clip);
  }
  if (isLast) complete(2.0f);
  invoke("Method", clip.length);
}

void Waypoint::Method() { gameObject()->setActive(false); }

void DoorOpen::onTriggerEnter(eng::Collider& other) {
  if (!isPlayer(other)) return;
  complete(5.0f);
  if (door) {
    door->SetTrigger("Open");
    showState(door->gameObject(), "open");
  }
  world().destroy(gameObject(), 3.0f);
}

}  // namespace game
