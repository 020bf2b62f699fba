// The shipped screens laid out as a player sees them: labels clear of their controls, no line cut by a
// dialog over it, hints kept inside the screen they belong to, the stick's label clear of its knob.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/runner/scenario.h"
#include "app/shared/setup.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "engine/ui_pointer.h"
#include "support/fresh_dir.h"

namespace {

struct Screens : ::testing::Test {
  std::filesystem::path dir = test_support::freshDir("layout");
  eng::Engine engine;
  std::unique_ptr<app::ScenarioRunner> runner;

  void start(const std::string& scene) {
    engine.setPrefs(std::make_unique<eng::PrefsStore>(dir / "prefs.db", engine.log()));
    app::registerAllTypes(engine.types());
    ASSERT_TRUE(app::loadBuildList(engine));
    for (const char* key : {"FirstRun", "IsPlayerNameSet", "Map"}) engine.prefs().setInt(key, key[0] == 'M' ? 1 : 3);
    engine.loadSceneNow(scene);
    runner = std::make_unique<app::ScenarioRunner>(engine);
  }
  void play(const std::string& line) {
    runner->runLine(line, "layout");
    ASSERT_EQ(runner->failed(), 0) << runner->failures().back();
  }
  // The shown boxes by object path.
  std::map<std::string, eng::UiBox> boxes() const {
    std::map<std::string, eng::UiBox> out;
    for (auto& b : eng::layoutUi(engine)) out[b.object->path()] = b;
    return out;
  }
};

bool overlap(const eng::UiBox& a, const eng::UiBox& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool inside(const eng::UiBox& a, const eng::UiBox& b) {
  return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

TEST_F(Screens, SettingsLabelsSitBesideTheirBoxesAndTheDialogKeepsTheMenuAndItsHintsBehindIt) {
  ASSERT_NO_FATAL_FAILURE(start("Menus"));
  ASSERT_NO_FATAL_FAILURE(play("frames 2"));
  ASSERT_NO_FATAL_FAILURE(play("press Canvas/MainMenu/SettingsButton"));
  ASSERT_NO_FATAL_FAILURE(play("wait 3"));  // the tutorial's hints have come up meanwhile
  auto at = boxes();
  for (const char* t : {"SoundToggle", "MusicToggle", "ColourToggle", "LowToggle", "MidToggle", "HighToggle"}) {
    const eng::UiBox& toggle = at.at(std::string("Canvas/Settings/") + t);
    const eng::UiBox& label = at.at(std::string("Canvas/Settings/") + t + "/Label");
    EXPECT_GE(label.x, toggle.x + 44) << t << ": the check box (its first 36 pixels) and a gap before the label";
  }
  // The dialog's backdrop covers the whole menu, hints and all, so none shows beside the dialog.
  const eng::UiBox& backdrop = at.at("Canvas/Settings");
  int hints = 0;
  for (auto& [path, b] : at)
    if (path.starts_with("Canvas/MainMenu/MainMenuTutorial/")) {
      ++hints;
      EXPECT_TRUE(inside(b, backdrop)) << path;
    }
  EXPECT_GT(hints, 0) << "a hint was showing";
  EXPECT_TRUE(inside(at.at("Canvas/Settings/SensitivityLabel"), at.at("Canvas/Settings/Frame")));
  EXPECT_FALSE(overlap(at.at("Canvas/Settings/SensitivityLabel"), at.at("Canvas/Settings/Sensitivity")))
      << "the slider leaves the label's descenders alone";
}

TEST_F(Screens, TheLevelHintWaitsBesideTheLevelsAndThePlaceholderNameReadsAsAHint) {
  ASSERT_NO_FATAL_FAILURE(start("Menus"));
  ASSERT_NO_FATAL_FAILURE(play("frames 2"));
  ASSERT_NO_FATAL_FAILURE(play("press Canvas/MainMenu/PlayButton"));
  ASSERT_NO_FATAL_FAILURE(play("frames 2"));
  EXPECT_FALSE(boxes().count("Canvas/LevelSelection/PlayButton")) << "no Play button before a level is picked";
  // Both sit in the level selection's own rect (the tutorial's covers it whole).
  const eng::UiRect& hint = engine.findPath("Canvas/LevelSelection/LevelSelectionTutorial/Page1")->rect;
  const eng::UiRect& levels = engine.findPath("Canvas/LevelSelection/Page1")->rect;
  EXPECT_LT(hint.y, levels.y + levels.h) << "the hint is level with the row of levels, where the player picks";
  EXPECT_GT(hint.y + hint.h, levels.y);
  EXPECT_GE(hint.x, levels.x + levels.w) << "beside it";
  auto* placeholder = engine.findPath("Canvas/NamePanel/Box/NameInput/Placeholder");
  ASSERT_NE(placeholder, nullptr);
  auto* text = placeholder->getComponent<eng::Text>();
  EXPECT_LT(text->color.a, 0.7f) << "faint, so that an empty box does not look filled in";
  EXPECT_FALSE(text->font.empty()) << "in the hint's face";
}

TEST_F(Screens, TheRatePromptLeavesTheCashLineWholeAndTheHudLabelsClearOfTheirControls) {
  ASSERT_NO_FATAL_FAILURE(start("StoryOne_Levels"));
  ASSERT_NO_FATAL_FAILURE(play("frames 2"));
  ASSERT_NO_FATAL_FAILURE(play("press Canvas/ObjectiveScreen/OkButton"));
  auto at = boxes();
  const eng::UiBox& pad = at.at("Canvas/GameplayScreen/WeaponHud/Joystick");
  EXPECT_FALSE(overlap(at.at("Canvas/GameplayScreen/WeaponHud/Joystick/Label"), pad)) << "the label stays off the stick";
  // Every weapon shows its icon; none carries a label that could wrap onto its edge.
  for (int i = 0; i < 5; ++i) {
    std::string w = "Canvas/GameplayScreen/WeaponHud/WeaponBar/Weapon" + std::to_string(i);
    EXPECT_TRUE(engine.findPath(w + "/Icon")) << w;
    EXPECT_FALSE(engine.findPath(w + "/Label")) << w;
  }
  ASSERT_NO_FATAL_FAILURE(play("set pref CurrentLevelOfStoryOne = 0"));
  engine.findPath("Canvas/LevelCompletedScreen")->setActive(true);
  engine.findPath("Canvas/RateScreen")->setActive(true);
  engine.findPath("Canvas/LevelCompletedScreen/CashEarnedText")->getComponent<eng::Text>()->text = "Cash earned : 150";
  at = boxes();
  EXPECT_FALSE(overlap(at.at("Canvas/LevelCompletedScreen/CashEarnedText"), at.at("Canvas/RateScreen")))
      << "the rate prompt must not cut the cash line";
}

// A portrait phone shows the canvas's width and much more height: the main menu uses it, the title
// at the top, the links at the bottom and the column spread between, each hint beside its button.
TEST_F(Screens, ATallWindowSpreadsTheMainMenuOverItsHeight) {
  ASSERT_NO_FATAL_FAILURE(start("Menus"));
  engine.screen() = {720, 1280};
  ASSERT_NO_FATAL_FAILURE(play("frames 2"));
  ASSERT_NO_FATAL_FAILURE(play("wait 3"));  // a hint has come up
  const eng::CanvasArea area = eng::visibleCanvas(720, 1280);
  auto at = boxes();
  auto box = [&](const std::string& name) {
    EXPECT_TRUE(at.count("Canvas/MainMenu/" + name)) << name << " shown";
    return at.count("Canvas/MainMenu/" + name) ? at.at("Canvas/MainMenu/" + name) : eng::UiBox{};
  };
  EXPECT_LT(box("Title").y, area.y + 0.1f * area.h) << "the title at the top";
  for (const char* link : {"RateButton", "MoreGamesButton", "SocialButton", "PrivacyButton"})
    EXPECT_GT(box(link).y + box(link).h, area.y + 0.9f * area.h) << link << " at the bottom";
  const eng::UiBox play = box("PlayButton"), quit = box("QuitButton");
  EXPECT_GT(quit.y + quit.h - play.y, 0.3f * area.h) << "the column spread over the height";
  const char* column[] = {"PlayButton", "SnipersButton", "SettingsButton", "FreeCoinsButton", "QuitButton"};
  for (size_t i = 1; i < std::size(column); ++i) {
    EXPECT_LT(box(column[i - 1]).y + box(column[i - 1]).h, box(column[i]).y) << column[i] << " below the one before";
    EXPECT_FALSE(overlap(box(column[i]), box("RateButton"))) << column[i];
  }
  int hints = 0;
  for (auto [page, row] : {std::pair{"Page1", "PlayButton"}, {"Page2", "SnipersButton"}, {"Page3", "FreeCoinsButton"}}) {
    auto it = at.find(std::string("Canvas/MainMenu/MainMenuTutorial/") + page);
    if (it == at.end()) continue;
    ++hints;
    const eng::UiBox hint = it->second, button = box(row);
    EXPECT_TRUE(hint.y < button.y + button.h && button.y < hint.y + hint.h) << page << " beside " << row;
  }
  EXPECT_GT(hints, 0) << "a hint was showing";
}

}  // namespace
