// Forwards HUD presses to the player's kit components and relays the player's death.
#include "kits/character/player_actions.h"

#include <functional>

#include "engine/log.h"
#include "engine/world.h"
#include "kits/character/character_controller.h"
#include "kits/character/combat.h"
#include "kits/character/health.h"
#include "kits/horse/horse.h"

namespace kits {

// Finds the active player-controlled character and passes HUD presses to the component on it that
// can carry them out. A press goes through playerFor, which gets the character from player(), logs
// when there is none, and hooks its death before the action runs. The character and the hooked
// Health are kept between calls, so the scenes are searched again only when the kept character no
// longer qualifies. A press whose component is absent does nothing.
eng::GameObject* findPlayer(eng::World world) {
  eng::GameObject* found = nullptr;
  std::function<bool(eng::GameObject&)> walk = [&](eng::GameObject& o) {
    if (!o.activeSelf() || o.destroyed()) return false;
    // A mounted player's controller is switched off; it is still the player.
    if (auto* cc = o.getComponent<CharacterController>(); cc && cc->playerControlled) {
      found = &o;
      return true;
    }
    for (auto& c : o.children())
      if (walk(*c)) return true;
    return false;
  };
  for (eng::Scene* s : world.scenes())
    for (auto& r : s->roots())
      if (walk(*r)) return found;
  return nullptr;
}

// What findPlayer asks of an object, short of being the first in scene order.
static bool stillPlayer(const eng::GameObject& o) {
  // The search skips the whole tree under a destroyed object, so a destroyed parent rules the kept
  // player out as well.
  for (const eng::GameObject* p = &o; p; p = p->parent())
    if (p->destroyed()) return false;
  auto* cc = o.getComponent<CharacterController>();
  return o.activeInHierarchy() && cc && cc->playerControlled;
}

// Checking the kept player costs a walk up its parents instead of a walk through the scenes. A
// failed search stores null, so the next call searches again and picks up a player spawned later.
eng::GameObject* PlayerActions::player() const {
  if (eng::GameObject* kept = player_.get(); kept && stillPlayer(*kept)) return kept;
  player_ = findPlayer(engine());
  return player_.get();
}

eng::GameObject* PlayerActions::playerFor(const char* action) {
  eng::GameObject* p = player();
  if (!p) log().info(std::string("PlayerActions.") + action + ": no player in the scene");
  hookDeath();
  return p;
}

// Runs on each update and each press, so hooked_ is what keeps one Health from getting a second
// listener and raising onPlayerDeath twice. A respawned player has another Health and is hooked
// afresh.
void PlayerActions::hookDeath() {
  eng::GameObject* p = player();
  Health* h = p ? p->getComponent<Health>() : nullptr;
  if (!h || hooked_.get() == h) return;
  hooked_ = h;
  // The listener sits in the player's Health and can outlast this component, so it holds a Ref and
  // does nothing once that is empty.
  eng::Ref<PlayerActions> self(this);
  h->onDeath.addListener([self] {
    if (PlayerActions* me = self.get()) me->onPlayerDeath.invoke(me->engine());
  });
}

void PlayerActions::Jump() {
  // Riding disables the controller but leaves the character the player, so a jump pressed in the
  // saddle is dropped here.
  if (auto* p = playerFor("Jump"))
    if (auto* cc = p->getComponent<CharacterController>(); cc && cc->enabled()) cc->Jump();
}

void PlayerActions::Attack() {
  if (auto* p = playerFor("Attack"))
    if (auto* m = p->getComponent<MeleeCombat>()) m->Attack();
}

void PlayerActions::StrongAttack() {
  if (auto* p = playerFor("StrongAttack"))
    if (auto* m = p->getComponent<MeleeCombat>()) m->StrongAttack();
}

void PlayerActions::Shoot() {
  if (auto* p = playerFor("Shoot"))
    if (auto* s = p->getComponent<Shooter>()) s->Shoot();
}

void PlayerActions::Mount() {
  if (auto* p = playerFor("Mount"))
    if (auto* r = p->getComponent<HorseRider>()) r->Mount();
}

void PlayerActions::Dismount() {
  if (auto* p = playerFor("Dismount"))
    if (auto* r = p->getComponent<HorseRider>()) r->Dismount();
}

}  // namespace kits
