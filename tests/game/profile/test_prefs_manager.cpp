// The player profile: key names, defaults, first-run values, accumulating setters, typed reads.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "game/profile/prefs_manager.h"
#include "support/fresh_dir.h"

namespace {

namespace fs = std::filesystem;
using game::PrefsManager;
using Dump = std::vector<std::tuple<std::string, std::string, std::string>>;

// Starts each test with an empty preferences store in a fresh folder. PrefsManager's static calls
// work on the engine's current store, so tests act through PrefsManager and check the raw keys
// through store(), or the other way round.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::freshDir("warrior-profile");
    engine_ = std::make_unique<eng::Engine>();
    engine_->setPrefs(std::make_unique<eng::PrefsStore>(dir_ / "prefs.db", engine_->log()));
  }
  void TearDown() override {
    // The store belongs to the engine, so the engine is released before the folder with prefs.db
    // is deleted.
    engine_.reset();
    fs::remove_all(dir_);
  }
  eng::PrefsStore& store() { return engine_->prefs(); }

  std::unique_ptr<eng::Engine> engine_;
  fs::path dir_;
};

// Every int key with its accessors: a setter writes exactly that key, the getter reads exactly it.
struct IntKey {
  const char* key;
  std::function<int()> get;
  std::function<void(int)> set;
};

// Holds just the int keys whose setter overwrites. Cash, Headshot and EnemyKilled are left out
// because their setters add, UnlockPlayer because it needs an index, and Sensitivity and
// PlayerName because they are not ints. Some accessors differ from their key, such as SetSMap for
// Map and SetTutorials for SwipeTut.
std::vector<IntKey> plainIntKeys() {
  using P = PrefsManager;
  return {
      {"FirstRun", P::GetFirstRun, P::SetFirstRun},
      {"IsGDPRSet", P::GetIsGDPRSet, P::SetIsGDPRSet},
      {"GDPRValue", P::GetGDPRValue, P::SetGDPRValue},
      {"AmbientSound", P::GetAmbientSound, P::SetAmbientSound},
      {"AmbientMusic", P::GetAmbientMusic, P::SetAmbientMusic},
      {"AmbientColor", P::GetAmbientColor, P::SetAmbientColor},
      {"Quality", P::GetQuality, P::SetQuality},
      {"Resolution", P::GetResolution, P::SetResolution},
      {"IsPlayerNameSet", P::GetIsPlayerNameSet, P::SetIsPlayerNameSet},
      {"Map", P::GetMap, P::SetSMap},
      {"LevelsOfStory_One", P::GetLevelsOfStory_One, P::SetLevelsOfStory_One},
      {"LevelsOfStory_Two", P::GetLevelsOfStory_Two, P::SetLevelsOfStory_Two},
      {"CurrentLevelOfStoryOne", P::GetCurrentLevelOfStoryOne, P::SetCurrentLevelOfStoryOne},
      {"CurrentLevelOfStoryTwo", P::GetCurrentLevelOfStoryTwo, P::SetCurrentLevelOfStoryTwo},
      {"CurrentlySelectedPlayer", P::GetCurrentlySelectedPlayer, P::SetCurrentlySelectedPlayer},
      {"CurrentlySelectedSkin", P::GetCurrentlySelectedSkinPref, P::SetCurrentlySelectedSkinPref},
      {"RateGame", P::GetRateGame, P::SetRateGame},
      {"SwipeTut", P::GetTutorials, P::SetTutorials},
      {"Next", P::GetNext, P::SetNext},
      {"NightMode", P::GetNightMode, P::SetNightMode},
  };
}

TEST_F(ProfileTest, FreshStoreReadsDefaults) {
  for (const auto& k : plainIntKeys()) EXPECT_EQ(k.get(), 0) << k.key;
  EXPECT_EQ(PrefsManager::GetCash(), 0);
  EXPECT_EQ(PrefsManager::GetHeadshot(), 0);
  EXPECT_EQ(PrefsManager::GetEnemyKilled(), 0);
  EXPECT_EQ(PrefsManager::GetUnlockPlayer(0), 0);
  EXPECT_EQ(PrefsManager::GetSensitivity(), 0.0f);
  EXPECT_EQ(PrefsManager::GetPlayerName(), "");
  // The getters above have asked for absent keys. A getter that stored its default on the way
  // would leave entries here.
  EXPECT_TRUE(store().dump().empty()) << "reading must not write";
}

TEST_F(ProfileTest, EachAccessorUsesItsOwnKey) {
  auto keys = plainIntKeys();
  // Distinct values per key, so that two accessors sharing a key would show.
  for (size_t i = 0; i < keys.size(); ++i) keys[i].set(static_cast<int>(100 + i));
  // Checking waits until the last key has been set. If two setters shared a key, the later value
  // would have replaced the earlier one, which a check right after each set would miss.
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store().getInt(keys[i].key), static_cast<int>(100 + i)) << keys[i].key;
    EXPECT_EQ(keys[i].get(), static_cast<int>(100 + i)) << keys[i].key;
  }
  PrefsManager::SetPlayerName("Aiko");
  PrefsManager::SetSensitivity(7.25f);
  EXPECT_EQ(store().getString("PlayerName"), "Aiko");
  EXPECT_EQ(store().getFloat("Sensitivity"), 7.25f);
  // The 20 int keys plus the name and the sensitivity make 22 entries. A setter that also wrote
  // some other key would raise the number.
  EXPECT_EQ(store().dump().size(), keys.size() + 2);

  // These three go straight into the store because their setters add to what is there. Here only
  // the getters' keys are tested; the setters have a test of their own.
  store().setInt("EnemyKilled", 9);
  store().setInt("Headshot", 4);
  store().setInt("Cash", 33);
  EXPECT_EQ(PrefsManager::GetEnemyKilled(), 9);
  EXPECT_EQ(PrefsManager::GetHeadshot(), 4);
  EXPECT_EQ(PrefsManager::GetCash(), 33);
}

TEST_F(ProfileTest, UnlockKeyIsThePrefixFollowedByTheIndex) {
  PrefsManager::SetUnlockPlayer(12, 3);
  EXPECT_EQ(store().getInt("UnlockPlayer12"), 3);
  EXPECT_EQ(PrefsManager::GetUnlockPlayer(12), 3);
  // UnlockPlayer1 is the beginning of UnlockPlayer12, so this shows that the whole key is matched
  // and that index 1 remains locked.
  EXPECT_EQ(PrefsManager::GetUnlockPlayer(1), 0);
  EXPECT_FALSE(store().hasKey("UnlockPlayer1"));
  store().setInt("UnlockPlayer0", 3);
  EXPECT_EQ(PrefsManager::GetUnlockPlayer(0), 3);
  // Just the entries for 12 and 0: asking for index 1 has created nothing.
  EXPECT_EQ(store().dump().size(), 2u);
}

TEST_F(ProfileTest, AccumulatingSettersAddToTheStoredValue) {
  struct Case {
    const char* what;
    const char* key;
    int stored;
    std::function<void(int)> apply;
    int amount;
    int expected;
  };
  // In the last row 0 minus the lowest int would be 2147483648, one more than an int can hold, so
  // the balance stops at INT_MAX. Negating the amount first and then adding would already
  // overflow, so the sum needs a wider type or a check beforehand.
  const std::vector<Case> cases = {
      {"SetCash adds", "Cash", 250, PrefsManager::SetCash, 100, 350},
      {"DeductCash below zero is kept", "Cash", 250, PrefsManager::DeductCash, 300, -50},
      {"SetCash on an absent balance", "Cash", 0, PrefsManager::SetCash, 100, 100},
      {"SetHeadshot adds", "Headshot", 2, PrefsManager::SetHeadshot, 3, 5},
      {"SetEnemyKilled adds", "EnemyKilled", 7, PrefsManager::SetEnemyKilled, 4, 11},
      // Sums stop at the int range instead of wrapping a fortune into a debt.
      {"SetCash at the top", "Cash", INT_MAX - 5, PrefsManager::SetCash, 10, INT_MAX},
      {"DeductCash at the bottom", "Cash", INT_MIN + 1, PrefsManager::DeductCash, 5, INT_MIN},
      {"DeductCash of the lowest int", "Cash", 0, PrefsManager::DeductCash, INT_MIN, INT_MAX},
  };
  for (const auto& c : cases) {
    store().deleteAll();
    // A stored amount of 0 means that the key is left absent, so such a row tests adding to a
    // balance that does not exist yet.
    if (c.stored != 0) store().setInt(c.key, c.stored);
    c.apply(c.amount);
    EXPECT_EQ(store().getInt(c.key), c.expected) << c.what;
  }
}

TEST_F(ProfileTest, ValueOfAnotherTypeReadsAsTheDefault) {
  store().setString("Cash", "lots");
  // An int under a float key is not converted: 5 reads as 0.0, just as the text under Cash reads
  // as 0.
  store().setInt("Sensitivity", 5);
  store().setFloat("PlayerName", 1.5f);
  store().setFloat("UnlockPlayer0", 3.0f);
  EXPECT_EQ(PrefsManager::GetCash(), 0);
  EXPECT_EQ(PrefsManager::GetSensitivity(), 0.0f);
  EXPECT_EQ(PrefsManager::GetPlayerName(), "");
  EXPECT_EQ(PrefsManager::GetUnlockPlayer(0), 0);
  // Adding to a balance stored as text starts from 0 and stores an int.
  PrefsManager::SetCash(100);
  EXPECT_EQ(store().getInt("Cash"), 100);
}

TEST_F(ProfileTest, FirstRunWritesExactlyTheFirstRunValues) {
  // The return value tells the caller whether the values were written: true here, and false once
  // the profile carries a marker.
  EXPECT_TRUE(PrefsManager::ApplyFirstRunValues(100));
  // The comparison covers order as well as content, and the dump comes sorted by key, so a new
  // first-run value belongs at its alphabetical place. Quality and CurrentlySelectedPlayer are
  // stored although 0 is also their default.
  const Dump expected = {
      {"AmbientMusic", "int", "3"},
      {"AmbientSound", "int", "3"},
      {"Cash", "int", "100"},
      {"CurrentlySelectedPlayer", "int", "0"},
      {"FirstRun", "int", "3"},
      {"IsGDPRSet", "int", "3"},
      {"IsPlayerNameSet", "int", "1"},
      {"LevelsOfStory_One", "int", "1"},
      {"LevelsOfStory_Two", "int", "1"},
      {"Map", "int", "1"},
      {"PlayerName", "string", "Ruvorori"},
      {"Quality", "int", "0"},
      {"Sensitivity", "float", "5"},
      {"SwipeTut", "int", "3"},
      {"UnlockPlayer0", "int", "3"},
  };
  Dump seen = store().dump();
  // The float's text form is the store's business; compare its value.
  for (auto& [key, type, value] : seen)
    if (type == "float") value = std::to_string(static_cast<int>(std::stof(value)));
  EXPECT_EQ(seen, expected);
  // The loop above cuts the float to a whole number, which would let 5.7 pass as 5. The exact
  // value is therefore checked here.
  EXPECT_EQ(PrefsManager::GetSensitivity(), 5.0f);
  EXPECT_EQ(PrefsManager::GetUnlockPlayer(1), 0);
}

TEST_F(ProfileTest, StartingCashIsAddedToAStoredBalance) {
  // The starting cash goes through the adding setter, so 40 and 100 give 140 and the earlier
  // balance is not lost.
  store().setInt("Cash", 40);
  EXPECT_TRUE(PrefsManager::ApplyFirstRunValues(100));
  EXPECT_EQ(PrefsManager::GetCash(), 140);
}

TEST_F(ProfileTest, LaterStartsWriteNoFirstRunValue) {
  ASSERT_TRUE(PrefsManager::ApplyFirstRunValues(100));
  // The map, the cash and the name are moved away from their first-run values, so writing any of
  // them a second time would show in the dump.
  PrefsManager::SetSMap(2);
  PrefsManager::DeductCash(60);
  PrefsManager::SetPlayerName("Aiko");
  const Dump before = store().dump();
  EXPECT_FALSE(PrefsManager::ApplyFirstRunValues(100));
  EXPECT_EQ(store().dump(), before);

  // Only the marker counts, whatever else the profile holds.
  store().deleteAll();
  store().setInt("FirstRun", 3);
  store().setInt("Cash", 40);
  EXPECT_FALSE(PrefsManager::ApplyFirstRunValues(100));
  // Only these two entries remain: with the marker present, missing first-run values such as the
  // name are not filled in either.
  EXPECT_EQ(store().dump(), (Dump{{"Cash", "int", "40"}, {"FirstRun", "int", "3"}}));
  // A marker of another type is a marker too: the name stays and no cash is added again.
  for (bool asText : {true, false}) {
    store().deleteAll();
    if (asText) store().setString("FirstRun", "3");
    else store().setFloat("FirstRun", 3.0f);
    PrefsManager::SetPlayerName("Aiko");
    // The store was just emptied, so the balance is 40. A first run taking place by mistake would
    // make it 140.
    PrefsManager::SetCash(40);
    // An int read of such a marker gives the default 0, which looks like a first run. The decision
    // therefore cannot rest on GetFirstRun alone; it has to notice that the key holds something.
    EXPECT_FALSE(PrefsManager::IsFirstRun());
    EXPECT_FALSE(PrefsManager::ApplyFirstRunValues(100));
    EXPECT_EQ(PrefsManager::GetPlayerName(), "Aiko");
    EXPECT_EQ(PrefsManager::GetCash(), 40);
  }
  store().deleteAll();
  store().setInt("FirstRun", 0);
  EXPECT_TRUE(PrefsManager::IsFirstRun()) << "an int 0 is no marker";
}

TEST_F(ProfileTest, DeleteAllDataMakesTheNextStartAFirstRun) {
  ASSERT_TRUE(PrefsManager::ApplyFirstRunValues(100));
  // The setter adds, so the balance is 900 at this point. The 100 expected at the end shows that
  // it was wiped before the starting cash was added again.
  PrefsManager::SetCash(800);
  PrefsManager::SetUnlockPlayer(4, 3);
  PrefsManager::DeleteAllData();
  EXPECT_TRUE(store().dump().empty());
  EXPECT_TRUE(PrefsManager::ApplyFirstRunValues(100));
  EXPECT_EQ(PrefsManager::GetCash(), 100);
  EXPECT_EQ(PrefsManager::GetUnlockPlayer(4), 0);
}

}  // namespace
