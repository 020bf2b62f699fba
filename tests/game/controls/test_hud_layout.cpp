// The HUD's per-level layout: action buttons, weapon buttons and the weapon taken up by itself.
#include "game/level/level_manager.h"
#include "hud_fixture.h"

namespace hud_test {
namespace {

// Every level is laid out from all buttons shown and from all hidden. A button the layout sets
// ends the same both times, while one it leaves alone keeps whichever state it was given, and a
// single pass could not tell the two apart.
TEST_F(HudTest, ActionButtonsPerLevel) {
  // combat, combat 2, jump, zoom, mount, dismount, joystick; '-' is left as the scene has it.
  struct Case { int level; const char* expected; };
  for (Case c : {Case{0, "000000-"}, Case{1, "100000-"}, Case{2, "1100000"}, Case{11, "1100000"},
                 Case{4, "1111001"}, Case{3, "1111111"}, Case{16, "1011111"}, Case{20, "-------"}}) {
    for (bool before : {true, false}) {
      SCOPED_TRACE(testing::Message() << "level " << c.level << (before ? " from all shown" : " from all hidden"));
      // The framework has already run SetUp(), so the old engine is taken down first; the last one
      // is left for the framework to remove.
      TearDown();
      SetUp();
      hud(c.level);
      PlayerUIManager& u = ui();
      eng::Ref<eng::GameObject> order[] = {u.combatButton, u.combatButton2, u.jumpButton, u.zoomButton,
                                           u.mountButton, u.disMountButton, u.joystickButton};
      for (auto& b : order) b->setActive(before);
      // hud() has already laid the buttons out once, so the layout is asked for again after their
      // states were forced.
      u.CheckForLevelsUI();
      std::string seen;
      for (int i = 0; i < 7; ++i) {
        bool on = order[i]->activeSelf();
        // Where '-' is expected, a changed button gives '?' and fails the comparison. On level 20
        // a button forced on would pass from all shown but give '?' from all hidden.
        seen += c.expected[i] == '-' ? (on == before ? '-' : '?') : (on ? '1' : '0');
      }
      EXPECT_EQ(seen, c.expected);
    }
  }
}

TEST_F(HudTest, WeaponButtonsAndTheWeaponTakenUpPerLevel) {
  struct Case { int level; const char* shown; W weapon; int mainHand, offHand; };
  // The number of buttons does not decide whether a weapon is taken up: level 4 shows four and
  // takes none, level 9 shows three and takes the short katana. The bow, item 10, sits in the off
  // hand with the main hand empty.
  for (Case c : {Case{0, "", W::None, -1, -1}, Case{1, "3", W::ShortSword, 3, 6}, Case{2, "4", W::Bow, -1, 10},
                 Case{11, "4", W::Bow, -1, 10}, Case{4, "0123", W::None, -1, -1},
                 Case{9, "024", W::ShortKatana, 1, 6}, Case{20, "01234", W::None, -1, -1}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    TearDown();
    SetUp();
    hud(c.level);
    ui().ShowAllWeaponsButtons();
    EXPECT_TRUE(engine_->log().contains("Level Index: " + std::to_string(c.level)));
    EXPECT_EQ(weaponsShown(), c.shown);
    seconds(0.45f);
    EXPECT_EQ(ui().currentlyEquipedWeapon, W::None) << "not before half a second";
    // Long enough for the weapon and then the shield, item 6, to finish their animations.
    seconds(2.5f);
    EXPECT_EQ(ui().currentlyEquipedWeapon, c.weapon);
    EXPECT_EQ(items().equipped(0), c.mainHand);
    EXPECT_EQ(items().equipped(1), c.offHand);
  }
}

TEST_F(HudTest, TheSwordComesHalfASecondAfterSpawningThenTheShieldAndTheButtonsLockForTwoSeconds) {
  hud(1);
  ui().ShowAllWeaponsButtons();
  seconds(0.4f);
  EXPECT_FALSE(weaponsLocked());
  seconds(0.2f);  // 0.6 s
  EXPECT_EQ(items().equipping(0), 3) << "the short sword is on its way";
  EXPECT_EQ(items().equipping(1), -1);
  EXPECT_TRUE(weaponsLocked());
  seconds(0.5f);  // 1.1 s
  // At this moment the shield may still be moving or already be in place, so either state passes.
  EXPECT_EQ(items().equipping(1) == 6 || items().equipped(1) == 6, true) << "then the shield";
  seconds(1.3f);  // 2.4 s
  // The lock runs from the sword at 0.5 s to 2.5 s, so 2.4 s and 2.6 s fall on either side of its
  // end.
  EXPECT_TRUE(weaponsLocked());
  seconds(0.2f);  // 2.6 s
  EXPECT_FALSE(weaponsLocked());
}

TEST_F(HudTest, TheLayoutFollowsAnIndexWrittenAfterTheSceneLoaded) {
  // hud() is not used because it runs a frame at once, leaving no gap in which to change the
  // index.
  game::PrefsManager::SetCurrentLevelOfStoryOne(0);
  hudObject_ = engine_->instantiate(engine_->assets().loadTemplate("templates/weapon_hud.json"));
  EXPECT_FALSE(ui().combatButton->activeSelf());
  game::PrefsManager::SetCurrentLevelOfStoryOne(1);
  frames(1);
  EXPECT_TRUE(ui().combatButton->activeSelf()) << "laid out again before the first frame";
}

TEST_F(HudTest, AStoryTwoLevelGetsTheLayoutOfTheStoredStoryOneIndex) {
  game::PrefsManager::SetSMap(2);
  game::PrefsManager::SetCurrentLevelOfStoryTwo(1);
  // Stores 2 as the story-one index against 1 for story two. Index 2 shows button "4" and index 1
  // would show "3", so the result tells which was read.
  hud(2);
  ui().ShowAllWeaponsButtons();
  EXPECT_EQ(weaponsShown(), "4");
}

}  // namespace
}  // namespace hud_test
