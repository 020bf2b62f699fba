// The game data tables: the shipped file loads whole, and each kind of bad file is refused by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/profile/game_data.h"
#include "game/profile/register.h"
#include "support/fresh_dir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Reads and parses the file anew on each call, so a test can spoil the result without affecting
// the next caller. A missing or malformed file makes the parser throw, which fails the test that
// called it.
json shippedGameData() {
  std::ifstream in(fs::path(WARRIOR_CONTENT_DIR) / game::kGameDataFile);
  return json::parse(in);
}

// A content folder of its own: the fixture's stand-in templates plus the data file under test, so
// the tables are checked whatever state the real templates are in.
class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::freshDir("warrior-gamedata");
    // An output file stream does not create folders, so the data folder must exist before load()
    // writes its document there.
    fs::create_directories(dir_ / "data");
    fs::copy(fs::path(WARRIOR_TEST_DIR) / "fixtures/profile/templates", dir_ / "templates",
             fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Loads `doc` as the game data file in a fresh engine; the load error's text, or "" on success.
  std::string load(const json& doc, std::shared_ptr<const game::GameData>* out = nullptr) {
    // The stream is a temporary that closes at the end of this statement. The document is
    // therefore completely written before the engine opens it.
    std::ofstream(dir_ / game::kGameDataFile) << doc.dump(2);
    eng::EngineConfig cfg;
    cfg.contentDir = dir_;
    // The engine lives only for this call, so nothing cached by it can reach the next load. The
    // tables handed out through the shared pointer outlive it.
    eng::Engine engine(cfg);
    game::registerProfileTypes(engine.types());
    try {
      auto data = engine.assets().load<game::GameData>(game::kGameDataFile);
      if (out) *out = data;
      return "";
    } catch (const eng::LoadError& e) {
      // Only load errors become text. Another kind of exception leaves the function and fails the
      // test, so a crash in the loader cannot pass as a refusal.
      return e.what();
    }
  }

  fs::path dir_;
};

TEST_F(GameDataTest, ShippedTablesCoverEveryStoryOneLevel) {
  std::shared_ptr<const game::GameData> data;
  // A failed load leaves data null, so the test has to stop here before it follows the pointer.
  ASSERT_EQ(load(shippedGameData(), &data), "");
  const int n = game::kStoryOneLevelCount;
  // Pins the number itself. The size checks below are fatal as well, because the loop indexes five
  // tables with the same counter.
  ASSERT_EQ(n, 20);
  ASSERT_EQ(static_cast<int>(data->levelObjectives.size()), n);
  ASSERT_EQ(static_cast<int>(data->levelHints.size()), n);
  ASSERT_EQ(static_cast<int>(data->levelName.size()), n);
  ASSERT_EQ(static_cast<int>(data->levelCash.size()), n);
  ASSERT_EQ(static_cast<int>(data->levelExperience.size()), n);
  for (int i = 0; i < n; ++i) {
    EXPECT_FALSE(data->levelObjectives[i].empty()) << i;
    EXPECT_FALSE(data->levelHints[i].empty()) << i;
    EXPECT_FALSE(data->levelName[i].empty()) << i;
    EXPECT_GT(data->levelCash[i], 0) << i;
    EXPECT_GT(data->levelExperience[i], 0) << i;
    // The first level has nothing before it to compare with. Growth is strict: two neighbouring
    // levels with equal cash or experience fail.
    if (i > 0) {
      EXPECT_GT(data->levelCash[i], data->levelCash[i - 1]) << "rewards grow with the level, " << i;
      EXPECT_GT(data->levelExperience[i], data->levelExperience[i - 1]) << i;
    }
  }
  EXPECT_EQ(data->warriorWithoutHorse->path, "templates/warrior_on_foot.json");
  EXPECT_EQ(data->warriorWithHorse->path, "templates/warrior_mounted.json");
  EXPECT_EQ(data->cameraWarriorWithoutHorse->path, "templates/camera_on_foot.json");
  EXPECT_EQ(data->cameraWarriorWithHorse->path, "templates/camera_mounted.json");
  // The order is checked along with the content: brown must be entry 0 and black entry 1, so
  // swapping them in the file fails.
  ASSERT_EQ(data->horseTemplates.size(), 2u);
  EXPECT_EQ(data->horseTemplates[0]->path, "templates/horse_brown.json");
  EXPECT_EQ(data->horseTemplates[1]->path, "templates/horse_black.json");
}

TEST_F(GameDataTest, BadFilesAreRefusedNamingFileAndField) {
  struct Case {
    const char* what;
    // Changes one thing in a correct document. The pieces of text in said must all turn up in the
    // resulting error, so that someone editing the file is led to the field and, for list entries,
    // to the index.
    std::function<void(json&)> spoil;
    std::vector<std::string> said;  // besides the file's name
  };
  // A table is checked against the level count: one entry removed from 20 is reported as 19, and a
  // missing table as 0. Indices in the messages start at 0, as in the spoiled line. The misspelt
  // case adds levelNames next to a correct levelName, so the unknown name itself has to be refused
  // and not a missing table.
  const std::vector<Case> cases = {
      {"a table one entry short", [](json& d) { d["levelHints"].erase(d["levelHints"].size() - 1); },
       {"field 'levelHints'", "19 entries"}},
      {"a table left out", [](json& d) { d.erase("levelExperience"); }, {"field 'levelExperience'", "0 entries"}},
      {"a negative reward", [](json& d) { d["levelCash"][5] = -10; }, {"field 'levelCash'", "entry 5", "-10"}},
      {"negative experience", [](json& d) { d["levelExperience"][0] = -1; }, {"field 'levelExperience'", "entry 0"}},
      {"a reward written as text", [](json& d) { d["levelCash"][3] = "400"; },
       {"field 'levelCash'", "entry 3", "expected an int"}},
      {"a table that is not a list", [](json& d) { d["levelObjectives"] = 7; },
       {"field 'levelObjectives'", "expected a list"}},
      {"a label that is not a text", [](json& d) { d["levelName"][2] = 3; }, {"field 'levelName'", "entry 2"}},
      {"a template left out", [](json& d) { d.erase("cameraWarriorWithHorse"); },
       {"field 'cameraWarriorWithHorse'", "no template"}},
      {"a template file that does not exist", [](json& d) { d["warriorWithHorse"] = "templates/knight.json"; },
       {"field 'warriorWithHorse'", "templates/knight.json"}},
      {"a horse file that does not exist", [](json& d) { d["horseTemplates"][1] = "templates/horse_grey.json"; },
       {"field 'horseTemplates'", "entry 1", "templates/horse_grey.json"}},
      {"no horses", [](json& d) { d["horseTemplates"] = json::array(); }, {"field 'horseTemplates'"}},
      {"a misspelt field", [](json& d) { d["levelNames"] = d["levelName"]; }, {"'levelNames'"}},
  };
  for (const auto& c : cases) {
    // Each case starts from an unspoiled document, so the error can stem only from its own change.
    json doc = shippedGameData();
    c.spoil(doc);
    std::string error = load(doc);
    // An empty text means that the file was loaded. The test stops at such a case, as there is no
    // message to search, whereas a badly worded message lets the remaining cases run.
    ASSERT_FALSE(error.empty()) << c.what << " was accepted";
    EXPECT_NE(error.find(game::kGameDataFile), std::string::npos) << c.what << ": " << error;
    for (const auto& part : c.said) EXPECT_NE(error.find(part), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
