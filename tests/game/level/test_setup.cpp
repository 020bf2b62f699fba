// Level start-up: objective screen, cut-scene phase, spawning and the start of play.
#include <set>

#include "level_fixture.h"

namespace level_test {
namespace {

// The start-up tests change the level's data in the callback given to the fixture's start, which
// takes effect before the set-up reads it, and then follow the level from the objective screen to
// the press of OK. Without a cut scene the spawning is done behind the objective screen; with one
// it waits for OK. Spawned objects are found by name with this helper, which counts the root
// objects of all loaded scenes and skips children, so a template drawn at random is checked by
// adding up the counts of its variants.
int countNamed(eng::Engine& e, const std::string& name) {
  int n = 0;
  for (auto* s : e.scenes())
    for (auto& r : s->roots())
      if (r->name == name) ++n;
  return n;
}

TEST_F(LevelTest, LevelWithoutCutSceneSpawnsEverythingBehindTheObjectiveScreen) {
  PrefsManager::SetCurrentLevelOfStoryOne(0);
  start([&] {
    level(0).useTime = false;
    engine_->setTimeScale(0.05f);  // left over from slow motion: the set-up sets it back
  });
  EXPECT_FLOAT_EQ(engine_->timeScale(), 1);

  EXPECT_TRUE(shown("ObjectiveScreen"));
  EXPECT_TRUE(shown("Skip"));
  EXPECT_EQ(text("ObjectiveText"), "Objective 0");
  EXPECT_EQ(text("HintText"), "Hint 0");
  EXPECT_EQ(gsm().levelCash, 100);
  ASSERT_TRUE(gsm().player);
  EXPECT_EQ(gsm().player->name, "walker");
  EXPECT_FLOAT_EQ(gsm().player->worldPosition().x, 1);
  EXPECT_FLOAT_EQ(gsm().player->worldRotation().y, 90);
  EXPECT_TRUE(gsm().camera);
  // The markers are hidden but still give the places; the companion's marker goes with its spawn.
  EXPECT_FALSE(shown("PlayerSpawn"));
  EXPECT_FALSE(shown("CompanionSpawn"));
  // Either template may be drawn, so only the sum is fixed: exactly one companion.
  EXPECT_EQ(countNamed(*engine_, "companion_a") + countNamed(*engine_, "companion_b"), 1);
  EXPECT_FALSE(shown("Pause"));
  EXPECT_EQ(engine_->app().targetFrameRate, 30);

  int raised = 0;
  GameStateManager::onGameStart.add(this, [&] { ++raised; });
  press("Ok");
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(GameStateManager::isGameRunning);
  EXPECT_FALSE(shown("ObjectiveScreen"));
  EXPECT_TRUE(shown("Pause"));
  EXPECT_FALSE(shown("TimeBar"));  // untimed
  EXPECT_EQ(countNamed(*engine_, "walker"), 1) << "OK must not spawn again";
}

TEST_F(LevelTest, CutSceneLevelSpawnsOnlyAtOkAndRaisesTheStartAfterTheSpawn) {
  start([&] { level(0).haveCutScene = true; });
  EXPECT_FALSE(gsm().player);
  EXPECT_FALSE(shown("Skip"));
  EXPECT_EQ(countNamed(*engine_, "companion_a") + countNamed(*engine_, "companion_b"), 0);

  bool playerAtStart = false;
  // The handler notes whether the player exists at the moment of the event. As the flag starts
  // false, the test also fails if the event is never raised.
  GameStateManager::onGameStart.add(this, [&] { playerAtStart = bool(gsm().player); });
  press("Ok");
  EXPECT_TRUE(playerAtStart);
  EXPECT_EQ(countNamed(*engine_, "companion_a") + countNamed(*engine_, "companion_b"), 1);
}

TEST_F(LevelTest, SkipButtonOfACutScene) {
  struct Case {
    int skipTime;
    bool mustWatch;
    float reportEndAt;  // seconds; negative: the scene never reports the end
    float shownAt;      // when the skip button appears; negative: not within 10 s
  };
  // The button comes at the skip time or at the reported end, whichever is first: 4 with an end at
  // 2 gives 2. When the scene must be watched the skip time is ignored, so only the report brings
  // it, and without one it stays away.
  for (Case c : {Case{4, false, -1, 4}, Case{2, false, -1, 2}, Case{4, false, 2, 2}, Case{4, true, -1, -1},
                 Case{4, true, 3, 3}}) {
    SCOPED_TRACE(testing::Message() << "mustWatch " << c.mustWatch << " end at " << c.reportEndAt);
    TearDown();
    SetUp();
    start([&] {
      level(0).haveCutScene = true;
      level(0).mustWatchCutScene = c.mustWatch;
      level(0).skipTime = c.skipTime;
    });
    float firstShown = -1;
    // 300 frames at 30 a second cover the 10 s; the loop ends early once the button is seen.
    for (int f = 1; f <= 300 && firstShown < 0; ++f) {
      float t = f / 30.0f;
      // The window of 0.01 s is less than half a frame, so exactly one frame matches: an end at 2
      // s is reported at f = 60.
      if (c.reportEndAt >= 0 && std::abs(t - c.reportEndAt) < 0.01f) gsm().CutSceneCompleted();
      frames(1);
      if (shown("Skip")) firstShown = t;
    }
    if (c.shownAt < 0) {
      EXPECT_LT(firstShown, 0);
    } else {
      EXPECT_NEAR(firstShown, c.shownAt, 0.07f);
    }
  }
}

TEST_F(LevelTest, OnlyTheFirstCutSceneEndCounts) {
  start([&] {
    level(0).haveCutScene = true;
    // With a scene that must be watched, the button can only come from the report and not from the
    // skip time.
    level(0).mustWatchCutScene = true;
  });
  gsm().CutSceneCompleted();
  EXPECT_TRUE(shown("Skip"));
  engine_->setTimeScale(0.05f);
  press("Skip");  // the player takes it away
  EXPECT_FLOAT_EQ(engine_->timeScale(), 1);
  // The button is already gone, so a second report that counted would bring it back.
  gsm().CutSceneCompleted();
  EXPECT_FALSE(shown("Skip"));
}

TEST_F(LevelTest, MountedLevelDrawsAHorsePerSpawnPoint) {
  start([&] { level(0).levelType = game::LevelType::WarriorWithHorse; });
  EXPECT_EQ(gsm().player->name, "rider");
  EXPECT_EQ(gsm().camera->name, "camera_rider");
  int a = countNamed(*engine_, "horse_a"), b = countNamed(*engine_, "horse_b");
  EXPECT_EQ(a + b, 3);
  for (const char* marker : {"HorseSpawn0", "HorseSpawn1", "HorseSpawn2"}) EXPECT_FALSE(shown(marker)) << marker;
  // The draws are independent: over many starts both templates turn up at one point.
  std::set<std::string> atFirstPoint;
  // If both templates are equally likely, twelve independent draws at one point all agree only
  // once in 2048 times.
  for (int run = 0; run < 12; ++run) {
    engine_->loadSceneNow("Level");
    // Each load brings a new scene with its own level data, so the type is set again, before the
    // frames that run the set-up.
    level(0).levelType = game::LevelType::WarriorWithHorse;
    frames(2);
    // x = 5 picks out one spawn point, so the set collects the names seen there over the runs.
    for (auto& r : engine_->activeScene()->roots())
      if (r->name.rfind("horse_", 0) == 0 && r->worldPosition().x == 5) atFirstPoint.insert(r->name);
  }
  EXPECT_EQ(atFirstPoint.size(), 2u);
}

TEST_F(LevelTest, TablesFollowTheStoryOneIndexWhicheverStoryIsSelected) {
  PrefsManager::SetSMap(2);
  PrefsManager::SetCurrentLevelOfStoryTwo(1);
  // The two stories get different indices, so the texts show which was used: "Objective 5" comes
  // from Story One, although Story Two is selected.
  PrefsManager::SetCurrentLevelOfStoryOne(5);
  start([&] { level(1).useTime = false; });
  EXPECT_TRUE(obj("L1")->activeSelf());
  EXPECT_EQ(text("ObjectiveText"), "Objective 5");
  EXPECT_EQ(text("HintText"), "Hint 5");
  EXPECT_EQ(gsm().levelCash, 150);
}

TEST_F(LevelTest, TimeBarShowsFromOkOnlyInTimedLevels) {
  for (bool timed : {true, false}) {
    SCOPED_TRACE(timed);
    TearDown();
    SetUp();
    start([&] { level(0).useTime = timed; });
    // The bar is hidden in the timed level too while the objective screen is up.
    EXPECT_FALSE(shown("TimeBar"));
    press("Ok");
    EXPECT_EQ(shown("TimeBar"), timed);
  }
}

}  // namespace
}  // namespace level_test
