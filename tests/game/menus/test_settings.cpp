// Settings on the menu scene (sound, music, colour, quality) and the sensitivity slider, also as the
// level controller initialises it.
#include "game/level/game_state_manager.h"
#include "game/menus/settings.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

// Reads the toggle's isOn flag, not its visibility, so it also answers while the settings panel is
// hidden, as in the first test.
bool on(MenuTest& t, const std::string& toggle) { return t.component<eng::Toggle>("Canvas/Settings/" + toggle).isOn; }

TEST_F(MenuTest, FirstRunSettingsAreShownAndAppliedWhenTheMenuOpens) {
  PrefsManager::ApplyFirstRunValues(100);
  // The dump is taken after the first-run values are written and before the menu opens, so the
  // comparison at the end sees just what opening the menu stored.
  auto before = engine_->prefs().dump();
  openMenus(false);
  EXPECT_FALSE(shown("Canvas/Settings"));
  EXPECT_TRUE(on(*this, "SoundToggle"));
  EXPECT_TRUE(on(*this, "MusicToggle"));
  EXPECT_FALSE(on(*this, "ColourToggle"));
  EXPECT_EQ((std::vector<bool>{on(*this, "LowToggle"), on(*this, "MidToggle"), on(*this, "HighToggle")}),
            (std::vector<bool>{true, false, false}));
  EXPECT_EQ(engine_->quality().level(), 0);
  EXPECT_TRUE(shown("Audio/BackgroundMusic"));
  EXPECT_TRUE(shown("Audio/ButtonAudio"));
  // Showing the stored choices writes nothing and makes no sound.
  EXPECT_EQ(heard("click"), 0);
  EXPECT_EQ(engine_->prefs().dump(), before);
}

TEST_F(MenuTest, StoredQualityPicksItsToggleAndAnyIdReachesTheEngine) {
  // Toggles light up for exact ids: 3 is medium and 5 is high. Id 2 belongs to none of the three,
  // so no toggle is on, yet the engine must still be set to level 2.
  struct Case {
    int stored;
    std::vector<bool> toggles;  // low, medium, high
  } cases[] = {{3, {false, true, false}}, {5, {false, false, true}}, {2, {false, false, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The framework calls SetUp once per test, so each case tears the scene down and rebuilds it
    // by hand. The last case's scene is left for the framework's own TearDown.
    TearDown();
    SetUp();
    PrefsManager::ApplyFirstRunValues(100);
    PrefsManager::SetQuality(c.stored);
    openMenus(false);
    EXPECT_EQ((std::vector<bool>{on(*this, "LowToggle"), on(*this, "MidToggle"), on(*this, "HighToggle")}), c.toggles);
    EXPECT_EQ(engine_->quality().level(), c.stored);
  }
}

TEST_F(MenuTest, ChoicesAreStoredAtOnceAndKeptWhenTheMenuReopens) {
  openMenus();
  ASSERT_TRUE(press("Canvas/MainMenu/SettingsButton"));
  ASSERT_TRUE(component<eng::Toggle>("Canvas/Settings/MusicToggle").click());
  EXPECT_EQ(PrefsManager::GetAmbientMusic(), 0);
  EXPECT_FALSE(shown("Audio/BackgroundMusic"));
  ASSERT_TRUE(component<eng::Toggle>("Canvas/Settings/ColourToggle").click());
  EXPECT_EQ(PrefsManager::GetAmbientColor(), 3);

  ASSERT_TRUE(component<eng::Toggle>("Canvas/Settings/MidToggle").click());
  EXPECT_EQ(PrefsManager::GetQuality(), 3);
  EXPECT_EQ(engine_->quality().level(), 3);
  EXPECT_FALSE(on(*this, "LowToggle"));
  EXPECT_TRUE(shown("Canvas/Settings/QualityOverlay"));
  // 1.9 s and then 0.2 s more bracket the overlay's end: it must still be up at 1.9 s and be gone
  // by 2.1 s.
  seconds(1.9f);
  EXPECT_TRUE(shown("Canvas/Settings/QualityOverlay"));
  seconds(0.2f);
  EXPECT_FALSE(shown("Canvas/Settings/QualityOverlay"));

  // Sound off is silent; each other change clicked.
  int clicks = heard("click");
  // Sound is switched off last. Done earlier, it would silence the clicks of the changes after it,
  // and the count of 4 would not be reached.
  ASSERT_TRUE(component<eng::Toggle>("Canvas/Settings/SoundToggle").click());
  EXPECT_EQ(PrefsManager::GetAmbientSound(), 0);
  EXPECT_EQ(heard("click"), clicks);
  EXPECT_EQ(clicks, 4);  // the settings button, music, colour, quality

  // There is no TearDown or SetUp in between, so the store still holds what the clicks wrote, and
  // the reopened menu has to show those values.
  openMenus(false);
  EXPECT_FALSE(on(*this, "MusicToggle"));
  EXPECT_FALSE(on(*this, "SoundToggle"));
  EXPECT_TRUE(on(*this, "MidToggle"));
  EXPECT_FALSE(shown("Audio/BackgroundMusic"));
  EXPECT_FALSE(shown("Audio/ButtonAudio"));
}

// Only exact halves tell this rounding from the usual one: 4.5 gives 4 where rounding away from
// zero gives 5, while 5.5 gives 6 either way. For -0.5 a negative zero passes too, as it compares
// equal to 0.
TEST(SensitivityRounding, HalfwayGoesToTheEvenNumber) {
  const std::pair<float, float> cases[] = {{5.0f, 5}, {4.5f, 4}, {5.5f, 6}, {2.5f, 2}, {3.5f, 4},
                                           {-2.5f, -2}, {4.4f, 4}, {4.6f, 5}, {-0.5f, 0}};
  for (auto [v, expected] : cases) EXPECT_EQ(game::roundHalfToEven(v), expected) << v;
}

TEST_F(MenuTest, SliderShowsTheRoundedValueAndStoresWhatThePlayerSets) {
  PrefsManager::ApplyFirstRunValues(100);
  // 5.5 is chosen because it is shown as 6. If showing the slider wrote its rounded value back,
  // the stored number would change and the check below would see it.
  PrefsManager::SetSensitivity(5.5f);
  openMenus(false);
  ASSERT_TRUE(press("Canvas/MainMenu/SettingsButton"));
  auto& slider = component<eng::Slider>("Canvas/Settings/Sensitivity");
  EXPECT_EQ(slider.value, 6);
  EXPECT_FLOAT_EQ(PrefsManager::GetSensitivity(), 5.5f);  // showing it stores nothing
  int clicks = heard("click");
  // 7 differs from the shown 6, so this counts as a change by the player: it must be stored at
  // once and click exactly once.
  slider.setValue(7);
  EXPECT_FLOAT_EQ(PrefsManager::GetSensitivity(), 7.0f);
  EXPECT_EQ(heard("click"), clicks + 1);
}

// The level's in-level settings: the controller shows the stored sensitivity when it starts.
TEST_F(MenuTest, LevelControllerInitialisesItsSensitivitySlider) {
  // 4.5 lies halfway, so the expected 4 also proves that the controller's path rounds halves to
  // the even number.
  PrefsManager::SetSensitivity(4.5f);
  engine_->createScene("Level");
  eng::GameObject* holder = engine_->createObject("Sensitivity");
  // The holder stays inactive to the end of the test. The slider's value therefore has to come
  // from the controller's start, not from an activation of the settings component.
  holder->setActive(false);
  auto* slider = holder->addComponent<eng::Slider>();
  slider->minValue = 1;
  slider->maxValue = 10;
  auto* sensitivity = holder->addComponent<game::SenstivitySettings>();
  sensitivity->slider = slider;
  eng::GameObject* gsmObject = engine_->createObject("GameStateManager");
  gsmObject->setActive(false);
  auto* gsm = gsmObject->addComponent<game::GameStateManager>();
  gsm->sensitivity = sensitivity;
  // Activating the controller runs its hooks, so its sensitivity field must be set before this.
  // The reverse order would start it without a slider to fill.
  gsmObject->setActive(true);
  EXPECT_EQ(slider->value, 4);
  EXPECT_FLOAT_EQ(PrefsManager::GetSensitivity(), 4.5f);
}

}  // namespace
}  // namespace menu_test
