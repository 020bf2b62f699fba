// HUD buttons reach the spawned player through the scene's relay, and the player's death comes back.
#include "kit_world.h"
#include "kits/character/character_controller.h"
#include "kits/character/health.h"
#include "kits/character/player_actions.h"
#include "kits/horse/horse.h"

namespace kitstest {
namespace {

// Drives the relay from end to end: scene buttons call it by method name, it finds the player and
// acts on it, and the player's death comes back out through onPlayerDeath. SetUp puts the relay on
// a HUD object and binds that event to the Recorder's Ping, so a death shows up as an entry in
// roster->calls. The tests spawn their warriors afterwards, so the relay has to cope with players
// that come and go after it was made.
class Relay : public KitWorld {
 protected:
  void SetUp() override {
    KitWorld::SetUp();
    eng::GameObject* hud = make("HUD");
    relay = hud->addComponent<kits::PlayerActions>();
    roster = make("Roster")->addComponent<Recorder>();
    relay->onPlayerDeath.bindings.push_back({roster->gameObject(), "Recorder", "Ping", {}});
  }
  // A HUD button bound to the relay, as a level scene binds it.
  eng::Button* button(const std::string& method) {
    // The method name is used twice: button("Mount") makes an object "MountButton" whose click
    // calls PlayerActions.Mount.
    auto* b = make(method + "Button")->addComponent<eng::Button>();
    b->onClick.bindings.push_back({relay->gameObject(), "PlayerActions", method, {}});
    return b;
  }
  kits::PlayerActions* relay = nullptr;
  Recorder* roster = nullptr;
};

TEST_F(Relay, ButtonsDriveTheSpawnedPlayerMountedOrNot) {
  eng::Button* mount = button("Mount");
  eng::Button* dismount = button("Dismount");
  eng::Button* attack = button("Attack");
  // The click itself succeeds because its binding resolves; the missing player shows only in the
  // log.
  EXPECT_TRUE(mount->click());
  EXPECT_TRUE(engine.log().contains("PlayerActions.Mount: no player in the scene"));
  eng::GameObject* player = spawn("warrior_mounted.json");
  spawn("horse_brown.json", {0, 0, 1});
  auto* bandit = spawn("enemy_swordsman.json", {0, 0, 1})->getComponent<kits::Health>();
  engine.runFrames(1);
  mount->click();
  EXPECT_TRUE(player->getComponent<kits::HorseRider>()->mounted());
  EXPECT_EQ(relay->player(), player) << "still the player with its controller switched off";
  attack->click();
  EXPECT_LT(bandit->health, bandit->maxHealth);
  dismount->click();
  EXPECT_FALSE(player->getComponent<kits::HorseRider>()->mounted());
}

TEST_F(Relay, ThePlayerFoundIsKeptWhileItIsThePlayer) {
  eng::GameObject* first = spawn("warrior_on_foot.json");
  eng::GameObject* second = spawn("warrior_on_foot.json", {5, 0, 0});
  engine.runFrames(1);
  EXPECT_EQ(relay->player(), first);
  first->setActive(false);
  EXPECT_EQ(relay->player(), second) << "gone inactive";
  first->setActive(true);
  EXPECT_EQ(relay->player(), second) << "kept though the first is back";
  second->getComponent<kits::CharacterController>()->playerControlled = false;
  EXPECT_EQ(relay->player(), first) << "no longer player-controlled";
  // Checked before another frame runs: second has given up player control and first is on its way
  // out, so neither may be returned.
  engine.destroy(first);
  EXPECT_EQ(relay->player(), nullptr) << "on its way out";
}

TEST_F(Relay, ThePlayersDeathReachesTheScenesBindingsOnce) {
  eng::GameObject* player = spawn("warrior_on_foot.json");
  engine.runFrames(1);
  auto* hp = player->getComponent<kits::Health>();
  hp->Kill();
  hp->Kill();
  EXPECT_EQ(roster->calls, (std::vector<std::string>{"Ping"}));
  // A relay that went away leaves the player's death harmless.
  eng::GameObject* second = spawn("warrior_on_foot.json", {5, 0, 0});
  engine.destroy(player);
  engine.runFrames(1);
  engine.destroy(relay->gameObject());
  engine.runFrames(1);
  // The count stays at the one Ping of the first death, although this player was spawned while the
  // relay still existed.
  second->getComponent<kits::Health>()->Kill();
  EXPECT_EQ(roster->calls.size(), 1u);
}

}  // namespace
}  // namespace kitstest
