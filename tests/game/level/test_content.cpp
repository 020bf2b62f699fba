// Level content: which level object the loader shows, its analytics, spawn points, patches, flags,
// minimap markers and the mission preview.
#include <set>

#include "game/level/env_patches.h"
#include "game/level/goals.h"
#include "game/level/level_loader.h"
#include "game/level/level_objective.h"
#include "game/level/minimap_activator.h"
#include "game/services/analytics_reporter.h"
#include "kits/minimap/minimap.h"
#include "kits/typing/type_text.h"
#include "level_fixture.h"
#include "sdk/analytics/analytics_service.h"

namespace level_test {
namespace {

// Checks what a level scene contains once the loader has chosen a level object, and what is
// reported about it. The profile's map and level indices are set before start(), because they are
// read while the scene starts. An analytics reporter is placed in a persistent scene so that it
// outlives the scene load, and sent() counts the events it passes on. Tests of patches, flags,
// markers and the preview add their own objects to the started scene and run further frames to let
// them start.
class ContentTest : public LevelTest {
 protected:
  void SetUp() override {
    // The base must run first, as it creates the engine used below.
    LevelTest::SetUp();
    // The reporter lives in the persistent scene, as the first scene leaves it.
    engine_->createScene("Services");
    auto* reporter = engine_->createObject("Reporter");
    reporter->addComponent<game::AnalyticsReporter>();
    // Without this the reporter would go with its scene when the level is loaded, and no event
    // would be counted.
    engine_->dontDestroyOnLoad(reporter);
  }
  int sent(const std::string& name, const std::string& index) {
    // Matches the event name and its level_index together, so an event with the wrong index counts
    // as not sent.
    return sdk::AnalyticsService::of(*engine_).sent(name, "level_index", index);
  }
  game::LevelLoader& loader() { return *obj("Loader")->getComponent<game::LevelLoader>(); }
  std::vector<bool> levelsShown() {
    return {obj("L0")->activeSelf(), obj("L1")->activeSelf(), obj("L2")->activeSelf()};
  }
};

TEST_F(ContentTest, LoaderShowsOneLevelAndReportsTheStoryOneNumber) {
  struct Case { int map, one, two; bool testing; int number; std::vector<bool> shown; const char* index; };
  // The reported number is the story one index plus one, whatever is shown. With map 2, story
  // two's index 2 shows L2 while story one's 5 is reported as 6. In test mode number 2 shows L1,
  // yet the stored 0 is reported as 1. Map 0 shows no level but still reports its start.
  for (Case c : {Case{1, 0, 0, false, 1, {true, false, false}, "1"},
                 Case{2, 5, 2, false, 1, {false, false, true}, "6"},
                 Case{1, 0, 0, true, 2, {false, true, false}, "1"},
                 Case{0, 1, 1, false, 1, {false, false, false}, "2"}}) {
    SCOPED_TRACE(testing::Message() << "map " << c.map << " testing " << c.testing);
    TearDown();
    SetUp();
    PrefsManager::SetSMap(c.map);
    PrefsManager::SetCurrentLevelOfStoryOne(c.one);
    PrefsManager::SetCurrentLevelOfStoryTwo(c.two);
    start([&] {
      loader().testingGame = c.testing;
      loader().levelNumber = c.number;
    });
    EXPECT_EQ(levelsShown(), c.shown);
    EXPECT_EQ(sent("level_start", c.index), 1);
  }
}

TEST_F(ContentTest, StoredIndexOutsideTheSceneShowsNothingAndSaysSo) {
  // The scene has only L0 to L2, so index 7 must end in a log entry and not in an access past the
  // list.
  PrefsManager::SetCurrentLevelOfStoryOne(7);
  start();
  EXPECT_EQ(levelsShown(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(engine_->log().contains("no level object for index 7"));
}

TEST_F(ContentTest, CompletionEventCarriesTheStoryOneNumberOnceAndAFailureNone) {
  PrefsManager::SetSMap(2);
  PrefsManager::SetCurrentLevelOfStoryOne(2);
  start();
  gsm().LevelFailed();
  EXPECT_EQ(sent("level_complete_H", "3"), 0);
  // No frame runs between the call and the check, so the event goes out within the call. The
  // earlier failure does not block it, and story one's index 2 gives 3 although map 2 is active.
  gsm().LevelCompleted();
  EXPECT_EQ(sent("level_complete_H", "3"), 1);
}

TEST_F(ContentTest, ASkippedLevelReportsItsCompletionOnce) {
  PrefsManager::SetCurrentLevelOfStoryOne(0);
  start();
  gsm().SkipTheLevel();
  EXPECT_EQ(sent("level_complete_H", "1"), 1);
}

TEST_F(ContentTest, EachStartSpawnsOneOfTheCompanionTemplatesAtRandom) {
  std::set<std::string> seen;
  // Twelve loads on one engine, so the random draws continue from run to run. If the two templates
  // were equally likely, one of them would be missed about once in 2048 sequences.
  for (int run = 0; run < 12; ++run) {
    start();
    int n = 0;
    for (auto& r : engine_->activeScene()->roots())
      if (r->name.rfind("companion_", 0) == 0) {
        ++n;
        seen.insert(r->name);
        EXPECT_FLOAT_EQ(r->worldPosition().x, 3);
      }
    // Exactly one in each run also shows that reloading the scene removed the companion of the
    // previous run.
    EXPECT_EQ(n, 1);
  }
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ContentTest, LoadPatchShowsOnlyItsEntry) {
  start();
  auto* env = engine_->createObject("Env")->addComponent<game::EnvPatchLoader>();
  for (int i = 0; i < 5; ++i) env->patches.emplace_back(engine_->createObject("patch" + std::to_string(i)));
  auto shownPatches = [&] {
    std::vector<bool> v;
    for (auto& p : env->patches) v.push_back(p->activeSelf());
    return v;
  };
  env->LoadPatch(2);
  EXPECT_EQ(shownPatches(), (std::vector<bool>{false, false, true, false, false}));
  // An index past the five patches still hides the one shown before, leaving none visible.
  env->LoadPatch(9);
  EXPECT_EQ(shownPatches(), std::vector<bool>(5, false));
  // Shows a patch again so that HideAllPatches has something to hide.
  env->LoadPatch(1);
  env->HideAllPatches();
  EXPECT_EQ(shownPatches(), std::vector<bool>(5, false));
}

TEST_F(ContentTest, FlagSetIsHiddenOnlyInTheFlagAndLastGateLevels) {
  // Indices 16 and 20 are the neighbours on either side of the hidden range 17 to 19. The scene
  // has no level object for any of these, so the result rests on the stored index alone.
  for (auto [level, shown] : std::vector<std::pair<int, bool>>{{16, true}, {17, false}, {18, false}, {19, false}, {20, true}}) {
    SCOPED_TRACE(level);
    TearDown();
    SetUp();
    PrefsManager::SetCurrentLevelOfStoryOne(level);
    start();
    auto* holder = engine_->createObject("FlagHolder");
    auto* set = engine_->createObject("FlagSet");
    holder->addComponent<game::Flags>()->flags = set;
    // The component was added after the scene started, so it needs a frame of its own to act on
    // the set.
    frames(1);
    EXPECT_EQ(set->activeSelf(), shown);
  }
}

TEST_F(ContentTest, MarkersRegisterWithTheRosterAndShowTheirIconsAtTheStartOfPlay) {
  start();
  auto marker = [&](const std::string& name, game::MiniMapActivator::NPCType type, bool active) {
    auto* o = engine_->createObject(name);
    // Kept inactive while it is put together, so the activator has its item and its type by the
    // time the object first becomes active.
    o->setActive(false);
    auto* item = o->addComponent<kits::MinimapItem>();
    o->addComponent<game::MiniMapActivator>()->npcType = type;
    o->setActive(active);
    return item;
  };
  using T = game::MiniMapActivator::NPCType;
  auto* enemy = marker("enemy", T::Enemy, true);
  auto* companion = marker("companion", T::Companion, true);
  auto* horse = marker("horse", T::Horse, true);
  auto* hidden = marker("hidden", T::Enemy, false);
  frames(1);
  // The hidden enemy has not been active yet and is not counted. The horse appears in neither
  // list.
  EXPECT_EQ(roster().currentEnemies.size(), 1u);
  EXPECT_EQ(roster().currentCompanion.size(), 2u) << "the level's spawned companion and this one";
  hidden->gameObject()->setActive(true);
  hidden->gameObject()->setActive(false);  // listened for a moment, then took its handler off
  press("Ok");
  EXPECT_TRUE(enemy->iconShown);
  EXPECT_TRUE(companion->iconShown);
  EXPECT_TRUE(horse->iconShown);
  // A handler left behind when the object was switched off would have shown this icon at the Ok
  // press.
  EXPECT_FALSE(hidden->iconShown);
}

TEST_F(ContentTest, PreviewShowsTheTablesAndTypesTheObjectiveAfterADelay) {
  start();
  auto* panel = engine_->createObject("Preview");
  auto line = [&](const std::string& name) {
    auto* o = engine_->createObject(name, panel);
    return o->addComponent<eng::Text>();
  };
  auto* preview = panel->addComponent<game::LevelObjective>();
  preview->missionCounterText = line("Mission");
  auto* objective = line("Objective");
  // The typing component sits on the object that holds the text, so its progress can be read from
  // there.
  preview->objectiveText = objective->gameObject()->addComponent<kits::TypeText>();
  preview->expText = line("Exp");
  preview->levelCashText = line("Reward");
  preview->gameData = gsm().gameData;

  // Index 0 is displayed as mission 1. The counter, experience and reward are filled in at once,
  // while the objective stays empty until its delay is over.
  preview->SetObjectiveIndex(0);
  EXPECT_EQ(preview->missionCounterText->text, "Mission No. 1");
  EXPECT_EQ(preview->expText->text, "Exp +0");
  EXPECT_EQ(preview->levelCashText->text, "Reward 100");
  EXPECT_EQ(objective->text, "");
  frames(2);  // 0.067 s: still inside the 0.1 s delay
  EXPECT_EQ(objective->text, "");
  seconds(0.5f);
  EXPECT_FALSE(objective->text.empty());
  // A search limited to position 0 tests for a prefix, so the check holds however many letters
  // have been typed so far.
  EXPECT_EQ(std::string("Objective 0").rfind(objective->text, 0), 0u) << "typed from the start";
  preview->StopTexting();
  std::string stopped = objective->text;
  seconds(2);
  EXPECT_EQ(objective->text, stopped);
}

}  // namespace
}  // namespace level_test
