// The HUD in play: weapon changes and their lock-out, what climbing, swimming, riding and the bow
// do to it through the kits' reports, and the controller's calls after spawning.
#include "game/level/level_manager.h"
#include "hud_fixture.h"
#include "kits/character/volumes.h"

namespace hud_test {
namespace {

// The lock-out is timed by the first change alone. The press at 0 s locks until 2 s, and a second
// lock-out begun at 1 s would last until 3 s, so finding the buttons free at 2.1 s shows that the
// earlier routine still ran to its end.
TEST_F(HudTest, APressedWeaponButtonLocksThemAllUntilTwoSecondsAfterTheFirstChange) {
  hud(14);
  ui().ShowAllWeaponsButtons();
  EXPECT_TRUE(press("Weapon0"));
  EXPECT_EQ(ui().currentlyEquipedWeapon, W::Axe);
  EXPECT_FALSE(press("Weapon1")) << "locked";
  seconds(1);
  ui().WeaponBeforeAction();  // a second lock-out while the first runs
  seconds(1.1f);
  EXPECT_FALSE(weaponsLocked()) << "the first routine unlocks; none is cancelled";
  EXPECT_TRUE(press("Weapon1"));
  EXPECT_EQ(ui().currentlyEquipedWeapon, W::GreatSword);
}

// The chosen weapon's button stands out on the bar; choosing another moves the highlight.
TEST_F(HudTest, TheChosenWeaponIsHighlightedOnTheBar) {
  hud(14);
  ui().ShowAllWeaponsButtons();
  // Reads the colour afresh on each call, so the same button can be compared before and after a
  // press.
  auto colour = [&](int i) { return ui().weaponButtons[i]->getComponent<eng::Image>()->color; };
  const eng::Color plain = colour(1);
  EXPECT_EQ(colour(0), plain) << "nothing chosen yet";
  EXPECT_TRUE(press("Weapon0"));
  EXPECT_NE(colour(0), plain);
  // Outlasts the two-second lock; before that the press on Weapon1 would be refused.
  seconds(2.1f);
  EXPECT_TRUE(press("Weapon1"));
  EXPECT_EQ(colour(0), plain);
  EXPECT_NE(colour(1), plain);
}

TEST_F(HudTest, ClimbingWithTheGreatSwordPutsItAwayAndTakesItUpAgainWithoutAShield) {
  hud(14);
  auto* wall = engine_->createObject("Wall");
  wall->setLocalPosition({0, 0, 10});
  auto* box = wall->addComponent<eng::BoxCollider>();
  box->isTrigger = true;
  // Two units on a side around z = 10, so the origin lies well outside and moving the warrior
  // between the two points enters and leaves the volume.
  box->size = {2, 2, 2};
  wall->addComponent<kits::ClimbVolume>();
  ui().EquipWeapon_GreatSword();
  // Lets both the equip animation and the lock-out finish, so that the changes checked below can
  // only come from the climb.
  seconds(2.1f);
  ASSERT_EQ(items().equipped(0), 7);
  ASSERT_FALSE(weaponsLocked());

  player_->setWorldPosition(wall->worldPosition());
  frames(1);
  // equipped() is what an area holds and equipping() what is on its way there, with -1 for
  // nothing. Area 0 is the main hand, area 1 the off hand, and item 7 the great sword.
  EXPECT_EQ(items().equipped(0), -1) << "both areas emptied at once";
  EXPECT_EQ(items().equipped(1), -1);
  EXPECT_EQ(items().equipping(0), -1);
  EXPECT_TRUE(shown(ui().climbControl));
  EXPECT_FALSE(shown(ui().thirdPersonControl));
  EXPECT_TRUE(weaponsLocked());
  // The HUD keeps the choice while the hands are empty, and the same weapon comes back after the
  // climb.
  EXPECT_EQ(ui().currentlyEquipedWeapon, W::GreatSword);
  seconds(2.1f);
  EXPECT_FALSE(weaponsLocked());

  player_->setWorldPosition({0, 0, 0});
  frames(1);
  EXPECT_EQ(items().equipping(0), 7) << "taken up again with its animation";
  EXPECT_TRUE(shown(ui().thirdPersonControl));
  EXPECT_FALSE(shown(ui().climbControl));
  EXPECT_TRUE(weaponsLocked());
  seconds(2.1f);
  EXPECT_EQ(items().equipped(0), 7);
  EXPECT_EQ(items().equipped(1), -1) << "no shield with the great sword";
  EXPECT_FALSE(weaponsLocked());
}

TEST_F(HudTest, ASwordPutsTheBowZoomAwayAndTheNextBowStartsUnzoomed) {
  hud(14);
  auto* zoom = engine_->findPath("WeaponHud/BowZoomButton")->getComponent<eng::Button>();
  ui().EquipWeapon_Bow();
  seconds(0.6f);
  ASSERT_TRUE(shown(ui().bowZoomButton));
  zoom->click();
  EXPECT_TRUE(shooter().alwaysAim);
  // With the 0.6 s above this makes 2.1 s since the bow was chosen, past its lock-out.
  seconds(1.5f);
  ui().EquipWeapon_ShortSword();
  EXPECT_FALSE(shown(ui().bowZoomButton));
  EXPECT_FALSE(shooter().alwaysAim);
  seconds(2.1f);
  ui().EquipWeapon_Bow();
  seconds(0.6f);
  zoom->click();
  // The button toggles, so this also shows that the sword reset the toggle itself: had only
  // alwaysAim been cleared, this first press could have switched aiming off.
  EXPECT_TRUE(shooter().alwaysAim) << "the first press turns aiming on";
  zoom->click();
  EXPECT_FALSE(shooter().alwaysAim);
}

TEST_F(HudTest, EachControlSetLeavesExactlyOneShown) {
  hud(3);
  PlayerUIManager& u = ui();
  EXPECT_TRUE(shown(u.thirdPersonControl)) << "on foot before the first frame";
  struct Case { void (PlayerUIManager::*op)(); const char* expected; };
  // Each call starts from the set the previous one left showing, so it must hide that one as well
  // as show its own. The digits stand for third person, horse, swim and climb, so "0100" is the
  // horse set alone. Third person comes last to prove the way back.
  for (Case c : {Case{&PlayerUIManager::ShowHorseControls, "0100"}, Case{&PlayerUIManager::ShowSwimControls, "0010"},
                 Case{&PlayerUIManager::ShowClimbControls, "0001"}, Case{&PlayerUIManager::ShowTPSControls, "1000"}}) {
    (u.*c.op)();
    std::string seen;
    for (auto* set : {&u.thirdPersonControl, &u.horseControl, &u.swimControl, &u.climbControl})
      seen += shown(*set) ? '1' : '0';
    EXPECT_EQ(seen, c.expected);
  }
}

TEST_F(HudTest, WithoutAPlayerItemManagerWeaponChangesDoNothing) {
  hud(14);
  gsm_->player = engine_->createObject("bare");
  // The button is unlocked and accepts the click, but with no item manager on the player the
  // choice is not recorded and no lock-out starts.
  EXPECT_TRUE(press("Weapon0"));
  EXPECT_EQ(ui().currentlyEquipedWeapon, W::None);
  EXPECT_FALSE(weaponsLocked());
  // A missing player must be tolerated too, here through the call that follows an action.
  gsm_->player = nullptr;
  ui().WeaponAfterAction();
  EXPECT_FALSE(weaponsLocked());
}

TEST_F(HudTest, AfterSpawningOnlyAMountedLevelKeepsTheMountButtons) {
  gsm_->gameData = engine_->assets().load<game::GameData>("data/game_data.json");
  for (auto type : {game::LevelType::WarriorWithoutHorse, game::LevelType::WarriorWithHorse}) {
    SCOPED_TRACE(static_cast<int>(type));
    // Level 3's own layout shows both mount buttons, so when they are hidden in the first pass it
    // is the level type that did it.
    game::PrefsManager::SetCurrentLevelOfStoryOne(3);
    auto* hudRoot = engine_->instantiate(engine_->assets().loadTemplate("templates/weapon_hud.json"));
    auto* def = engine_->createObject("Level")->addComponent<game::LevelManager>();
    def->levelType = type;
    def->playerInsPosition = engine_->createObject("Spawn");
    // Spawns the player into gsm_->player, which is why this test does not use hud().
    gsm_->SetCurrentLevelObjective(def);
    ASSERT_TRUE(gsm_->player);
    bool mounted = type == game::LevelType::WarriorWithHorse;
    EXPECT_EQ(ui().mountButton->activeSelf(), mounted);
    EXPECT_EQ(ui().disMountButton->activeSelf(), mounted);
    EXPECT_EQ(weaponsShown(), "");
    // The second pass builds its own HUD, player and camera, so those of the first are removed and
    // a frame is run before it starts.
    engine_->destroy(hudRoot);
    engine_->destroy(gsm_->player.get());
    engine_->destroy(gsm_->camera.get());
    frames(1);
  }
}

}  // namespace
}  // namespace hud_test
