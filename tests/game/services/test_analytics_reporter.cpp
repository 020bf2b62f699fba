// The analytics reporter: level numbers from the story-one record, one reporter for the whole run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "game/profile/prefs_manager.h"
#include "game/services/analytics_reporter.h"
#include "sdk/analytics/analytics_service.h"
#include "support/fresh_dir.h"

namespace {

namespace fs = std::filesystem;
using game::AnalyticsReporter;
using game::PrefsManager;

// Each test gets a new engine over its own folder, so preferences and sent events start clean.
class AnalyticsReporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::freshDir("warrior-reporter");
    fs::create_directories(dir_ / "scenes");
    // Gives the scene-change test a second scene to load by name; one bare object is enough for
    // it.
    std::ofstream(dir_ / "scenes/Menus.json") << R"({"objects": [{"name": "MenuRoot"}]})";
    eng::EngineConfig cfg;
    cfg.contentDir = dir_;
    engine_ = std::make_unique<eng::Engine>(cfg);
    engine_->setPrefs(std::make_unique<eng::PrefsStore>(dir_ / "prefs.db", engine_->log()));
    engine_->createScene("Splash");
  }
  void TearDown() override {
    // The engine owns the preferences store opened inside dir_, so it goes first and the folder
    // after it.
    engine_.reset();
    fs::remove_all(dir_);
  }

  // The engine owns the component; the returned pointer must not be used once its object has been
  // destroyed.
  AnalyticsReporter* addReporter(const std::string& name = "Services") {
    return engine_->createObject(name)->addComponent<AnalyticsReporter>();
  }
  sdk::AnalyticsService& service() { return sdk::AnalyticsService::of(*engine_); }

  std::unique_ptr<eng::Engine> engine_;
  fs::path dir_;
};

// The number sent is the story-one record plus one: a record of 19 gives "20". With map 2, story
// one at 0 and story two at 5 it is still "1", so neither the map nor story two counts.
TEST_F(AnalyticsReporterTest, LevelEventsCarryTheStoryOneNumberAsText) {
  addReporter();
  struct Case {
    const char* what;
    int map, storyOne, storyTwo;
    std::function<void()> send;
    const char* event;
    const char* levelIndex;
  };
  const std::vector<Case> cases = {
      {"first level started", 1, 0, 0, AnalyticsReporter::SendLevelStart, "level_start", "1"},
      {"third level completed", 1, 2, 0, AnalyticsReporter::SendLevelComplete, "level_complete_H", "3"},
      {"last level completed", 1, 19, 0, AnalyticsReporter::SendLevelComplete, "level_complete_H", "20"},
      {"story two counts by story one", 2, 0, 5, AnalyticsReporter::SendLevelStart, "level_start", "1"},
      {"story two completion", 2, 6, 1, AnalyticsReporter::SendLevelComplete, "level_complete_H", "7"},
  };
  for (const auto& c : cases) {
    PrefsManager::SetSMap(c.map);
    PrefsManager::SetCurrentLevelOfStoryOne(c.storyOne);
    PrefsManager::SetCurrentLevelOfStoryTwo(c.storyTwo);
    // One service collects the events of the whole table, so each case compares with the count
    // before its own send. The ASSERT also keeps back() from being called on an empty list.
    size_t before = service().recent().size();
    c.send();
    ASSERT_EQ(service().recent().size(), before + 1) << c.what << ": one event";
    const auto& e = service().recent().back();
    EXPECT_EQ(e.name, c.event) << c.what;
    // Comparing the whole map means an extra parameter fails as well as a wrong number.
    EXPECT_EQ(e.parameters, (std::map<std::string, std::string>{{"level_index", c.levelIndex}})) << c.what;
  }
}

// Covers both ways of having no reporter: none created yet, and one created and then destroyed.
TEST_F(AnalyticsReporterTest, WithoutAReporterNothingIsSent) {
  AnalyticsReporter::SendLevelStart();
  EXPECT_TRUE(service().recent().empty());

  AnalyticsReporter* r = addReporter();
  engine_->destroy(r->gameObject());
  // A frame runs after destroy() before the instance is checked and the next event is tried.
  engine_->runFrames(1);
  EXPECT_FALSE(AnalyticsReporter::instance);
  AnalyticsReporter::SendLevelComplete();
  EXPECT_TRUE(service().recent().empty());
}

TEST_F(AnalyticsReporterTest, TheLastReporterCreatedWins) {
  addReporter("First");
  AnalyticsReporter* second = addReporter("Second");
  // No frame has run here, so creating the component is enough to take over the instance.
  EXPECT_EQ(AnalyticsReporter::instance.get(), second);
}

TEST_F(AnalyticsReporterTest, OneReporterServesEverySceneAfterItsFirstFrame) {
  AnalyticsReporter* r = addReporter();
  // This frame must come before the scene load, because the reporter is only expected to outlive
  // its scene once it has had one.
  engine_->runFrames(1);
  engine_->loadSceneNow("Menus");
  ASSERT_EQ(AnalyticsReporter::instance.get(), r);
  EXPECT_EQ(r->gameObject()->scene(), engine_->scenes().back()) << "kept in the persistent scene";
  PrefsManager::SetCurrentLevelOfStoryOne(3);
  AnalyticsReporter::SendLevelStart();
  // The record of 3 goes out as "4", exactly once, through the reporter made before the scene
  // change.
  EXPECT_EQ(service().sent("level_start", "level_index", "4"), 1);
}

}  // namespace
