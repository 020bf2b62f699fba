// Saving notices: the dialog of the screen in front of the player says when progress cannot be
// saved (a full disk, a store that cannot be written), when it is saved again, and what was kept of
// a damaged saved game.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "engine/ui.h"
#include "game/menus/info_dialoge.h"
#include "game/menus/register.h"
#include "game/menus/save_notices.h"
#include "support/fresh_dir.h"

namespace {

namespace fs = std::filesystem;
using game::InfoDialoge;

class SaveNoticesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::registerMenuTypes(engine.types());
    dir = test_support::freshDir("save-notices");
  }
  void TearDown() override {
    engine.setPrefs(nullptr);
    fs::remove_all(dir);
  }
  void open(const fs::path& file = {}) {
    engine.setPrefs(std::make_unique<eng::PrefsStore>(file.empty() ? dir / "prefs.db" : file, engine.log()));
    engine.service<game::SaveNotices>(game::SaveNotices::kObjectName);
  }
  // The screen with the dialog comes after the first one, which has none.
  void showScreen() {
    engine.createScene("Menus");
    dialog = engine.instantiate(engine.assets().loadTemplate("templates/info_dialoge.json"))->getComponent<InfoDialoge>();
  }
  // What the dialog shows, or "" while it is hidden.
  std::string shown() const {
    return dialog && dialog->infoDialogeMenu->activeInHierarchy() ? dialog->infoText->text : "";
  }
  void close() { dialog->HideDialoges(); }

  eng::Engine engine;
  fs::path dir;
  InfoDialoge* dialog = nullptr;
};

TEST_F(SaveNoticesTest, AFullDiskIsToldOnScreenAndSoIsTheSaveThatLandsAfterIt) {
  open();
  showScreen();
  engine.runFrames(2);
  EXPECT_EQ(shown(), "") << "nothing to tell while saving works";

  rlimit original{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &original), 0);
  auto previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit low{static_cast<rlim_t>(fs::file_size(dir / "prefs.db") + 64 * 1024), original.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &low);
  engine.deliverInput([&] { engine.prefs().setString("big", std::string(512 * 1024, 'x')); });
  engine.runFrames(2);
  ::setrlimit(RLIMIT_FSIZE, &original);
  ::signal(SIGXFSZ, previous);
  EXPECT_EQ(shown(), game::kCannotSaveMessage);
  close();
  engine.runFrames(2);  // the retry lands at the end of the first, and the second tells it
  EXPECT_EQ(shown(), game::kSavedAgainMessage);
  EXPECT_EQ(engine.prefs().saving(), eng::PrefsStore::Saving::Saved);
  close();
  engine.runFrames(3);
  EXPECT_EQ(shown(), "") << "told once";
}

TEST_F(SaveNoticesTest, ADamagedSavedGameIsToldOnTheFirstScreenWithWhatWasKept) {
  {
    eng::Log quiet;
    eng::PrefsStore store(dir / "prefs.db", quiet);
    store.setInt("Cash", 999);
    store.setString("PlayerName", "Ada");
  }
  // A tool that turned the table's check off wrote a text where the cash was.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA ignore_check_constraints = 1; UPDATE prefs SET value = 'lots' WHERE key = 'Cash';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  open();
  engine.runFrames(2);  // the first scene has no dialog: the notice waits
  showScreen();
  engine.runFrames(1);
  EXPECT_EQ(shown(), "The saved game was damaged: 1 saved value was kept.");
  EXPECT_EQ(engine.prefs().getString("PlayerName"), "Ada");
  close();
  engine.runFrames(2);
  EXPECT_EQ(shown(), "");
}

TEST_F(SaveNoticesTest, AStoreThatLivesInMemoryIsToldOnce) {
  std::ofstream(dir / "data") << "a file where the data folder should be";
  open(dir / "data" / "prefs.db");
  ASSERT_FALSE(engine.prefs().persistent());
  showScreen();
  engine.runFrames(1);
  EXPECT_EQ(shown(), game::kNotSavedMessage);
  close();
  engine.runFrames(2);
  EXPECT_EQ(shown(), "");
}

}  // namespace
