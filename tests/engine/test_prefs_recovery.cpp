// Preferences store recovery: a damaged store gives up only what cannot be read, and a write-ahead
// log SQLite would drop is kept.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "engine/prefs_store.h"
#include "engine/support/store_files.h"
#include "support/fresh_dir.h"

namespace {

namespace fs = std::filesystem;
using eng::Log;
using eng::PrefsStore;
using Row = std::tuple<std::string, std::string, std::string>;
using Rows = std::vector<Row>;

using store_test::readBytes;
using store_test::writeBytes;

// Picks lines by their level tag: "error" keeps those that start with "[error]".
std::vector<std::string> linesOf(const Log& log, const std::string& level) {
  std::vector<std::string> out;
  for (const auto& line : log.lines())
    if (line.starts_with("[" + level + "]")) out.push_back(line);
  return out;
}

// Joins the whole log into one text for failure messages.
std::string allOf(const Log& log) {
  std::string out;
  for (const auto& line : log.lines()) out += line + "\n";
  return out;
}

// Files in `dir` whose names start with `prefix`.
std::vector<fs::path> named(const fs::path& dir, const std::string& prefix) {
  // A directory is listed in no fixed order, so callers check that there is exactly one match
  // before using the first.
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path());
  return out;
}

class PrefsRecovery : public ::testing::Test {
 protected:
  PrefsRecovery() : dir(test_support::freshDir("prefs-recovery")), file(dir / "prefs.db") {}
  ~PrefsRecovery() override { fs::remove_all(dir); }

  // What a killed game leaves: the store and its log copied while the store is still open.
  void leaveAsKilled(int writes) {
    // Works in a subfolder and copies both files while the store is still open, because SQLite
    // normally folds the log into the database and deletes it when the last connection closes.
    // `copy_file` refuses to overwrite, so neither file may exist in `dir` beforehand.
    fs::path keep = dir / "open";
    fs::create_directories(keep);
    {
      Log quiet;
      PrefsStore store(keep / "prefs.db", quiet);
      // No frame is open, so each write is a commit of its own, giving keys k0 up to k(writes -
      // 1).
      for (int i = 0; i < writes; ++i) store.setInt("k" + std::to_string(i), i);
      fs::copy_file(keep / "prefs.db", file);
      fs::copy_file(keep / "prefs.db-wal", dir / "prefs.db-wal");
    }
    fs::remove_all(keep);
  }

  fs::path dir, file;
  Log log;
};

TEST_F(PrefsRecovery, AValueOfTheWrongTypeCostsOnlyThatValue) {
  {
    PrefsStore store(file, log);
    store.setInt("Cash", 500);
    store.setInt("Big", 1);
    store.setString("PlayerName", "Ada");
    store.setFloat("Sensitivity", 5.0f);
  }
  // A tool that turned the table's check off.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Puts a text in an int row, and in another a number above the largest int, 2147483647. Both
  // rows can still be read by SQLite, so the store itself has to judge them.
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA ignore_check_constraints = 1; UPDATE prefs SET value = 'lots' WHERE key = 'Cash';"
                         "UPDATE prefs SET value = 5000000000 WHERE key = 'Big';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  // Taken before the store opens the file again, to compare with the copy it moves aside.
  const std::string original = readBytes(file);

  {
    PrefsStore store(file, log);
    // Both altered rows are gone; the two sound ones were carried over with their types.
    EXPECT_EQ(store.dump(), (Rows{{"PlayerName", "string", "Ada"}, {"Sensitivity", "float", "5"}}));
    auto aside = named(dir, "prefs.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), original) << "the old file is kept as it was";
    auto errors = linesOf(log, "error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];
    auto warnings = linesOf(log, "warning");
    // One warning for each dropped value, in key order, so 'Big' comes before 'Cash'.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("dropped 'Big'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("5000000000"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("dropped 'Cash'"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[1].find("an int value stored as a text"), std::string::npos) << warnings[1];
  }
  log.clear();
  // The rebuilt file must open without a word, which shows that the repair was saved and is not
  // repeated at each start.
  PrefsStore reopened(file, log);
  EXPECT_EQ(reopened.getString("PlayerName"), "Ada");
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(PrefsRecovery, ATornStoreKeepsEveryValueThatCanStillBeRead) {
  // The key alone tells which text belongs to it: k1027 is i = 27, 27 % 26 = 1, so a thousand
  // times 'b'. A value that came back under the wrong key or cut short is thus noticed.
  auto value = [](int i) { return std::string(1000, static_cast<char>('a' + i % 26)); };
  {
    PrefsStore store(file, log);
    for (int i = 0; i < 200; ++i) store.setString("k" + std::to_string(1000 + i), value(i));
  }
  // Cuts off the last third of the file after the store has closed, so pages are missing that the
  // rest still refers to.
  fs::resize_file(file, fs::file_size(file) * 2 / 3);
  PrefsStore store(file, log);
  auto rows = store.dump();
  // Only loose bounds: how many rows survive depends on which pages they lie in, but some must be
  // lost and a fair part kept.
  EXPECT_GT(rows.size(), 50u);
  EXPECT_LT(rows.size(), 200u);
  for (const auto& [key, type, text] : rows) EXPECT_EQ(text, value(std::stoi(key.substr(1)) - 1000)) << key;
  EXPECT_TRUE(log.contains("could not be read")) << "the loss is logged";
  // The number in the log has to agree with what the store really lists.
  EXPECT_TRUE(log.contains("kept " + std::to_string(rows.size()) + " values"));
}

TEST_F(PrefsRecovery, AWriteAheadLogThatSQLiteWouldDropIsKeptBesideTheStore) {
  struct Case {
    const char* name;
    // Damages the files left by three writes, before the store opens them.
    void (*harm)(const fs::path& dir);
    const char* kept;  // prefix of the copy, or null when nothing is at risk
    int readable;      // values still there after the open
  };
  // Four frames of 4 KiB pages: the log's stamp of the store, then one per write.
  const Case cases[] = {
      {"killed in a write", [](const fs::path& d) { fs::resize_file(d / "prefs.db-wal", fs::file_size(d / "prefs.db-wal") - 1000); }, nullptr, 2},
      {"a flipped byte before two commits",
       [](const fs::path& d) {
         // The log has a 32-byte header, then frames of a 24-byte header and a 4096-byte page. The
         // offset is 32 + 4120 + 24 + 100 = 4276: byte 100 of the page in the second frame, which
         // is the first write. Its checksum fails, so SQLite would stop there and drop the two
         // later commits as well, leaving 0 values.
         std::string wal = readBytes(d / "prefs.db-wal");
         wal[32 + 1 * (24 + 4096) + 24 + 100] ^= 0x40;
         writeBytes(d / "prefs.db-wal", wal);
       },
       "prefs.db-wal.damaged-", 0},
      {"a log with no store", [](const fs::path& d) { fs::remove(d / "prefs.db"); }, "prefs.db-wal.stray-", 0},
      {"a header that is not a log",
       [](const fs::path& d) {
         // In SQLite's log header bytes 0 to 3 are the magic number and 4 to 7 the format version;
         // one bit is changed in each, so the header is no longer valid.
         std::string wal = readBytes(d / "prefs.db-wal");
         wal[3] ^= 1;
         wal[5] ^= 1;
         writeBytes(d / "prefs.db-wal", wal);
       },
       "prefs.db-wal.damaged-", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    log.clear();
    leaveAsKilled(3);
    c.harm(dir);
    // Read after the harm and before the open, since opening may change or remove the log; the
    // copy set aside must match these bytes.
    const std::string wal = readBytes(dir / "prefs.db-wal");
    PrefsStore store(file, log);
    EXPECT_EQ(store.dump().size(), static_cast<size_t>(c.readable));
    auto kept = c.kept ? named(dir, c.kept) : std::vector<fs::path>{};
    // Cutting 1000 bytes tears only the last frame, the third write. That is the usual trace of a
    // kill, so the first two values are read and nothing is reported or set aside.
    if (!c.kept) {
      EXPECT_TRUE(linesOf(log, "error").empty()) << linesOf(log, "error").front();
      continue;
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readBytes(kept[0]), wal);
    ASSERT_EQ(linesOf(log, "error").size(), 1u);
    EXPECT_NE(linesOf(log, "error")[0].find(kept[0].string()), std::string::npos) << linesOf(log, "error")[0];
  }
}

TEST_F(PrefsRecovery, ANewStoreIsPrivateAndALinkInItsPlaceIsMovedAsideUntouched) {
  { PrefsStore store(file, log); store.setInt("k", 1); }
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  fs::path other = dir / "other";
  fs::create_directories(other);
  writeBytes(dir / "precious", "keep me");
  // The link stands where the store would be created, so opening it carelessly would write into
  // "precious".
  fs::create_symlink(dir / "precious", other / "prefs.db");
  PrefsStore store(other / "prefs.db", log);
  EXPECT_TRUE(store.persistent());
  store.setInt("k", 2);
  EXPECT_EQ(readBytes(dir / "precious"), "keep me");
  // `symlink_status` looks at the entry itself and not at its target, so this shows that a real
  // file took the link's place.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(other / "prefs.db")));
  ASSERT_EQ(named(other, "prefs.db.damaged-").size(), 1u);
  // The link was renamed as a link, not replaced by a copy of what it points to.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(named(other, "prefs.db.damaged-")[0])));
}

TEST_F(PrefsRecovery, ALogThatIsNotTheStoresOwnIsKeptAsideAndNeverApplied) {
  const fs::path wal = dir / "prefs.db-wal";
  {
    PrefsStore store(file, log);
    store.setInt("Cash", 999);
    store.setString("PlayerName", "Ada");
  }
  // Another database's log, as a tool or a copy of the folder may leave.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "other.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Copied while the other database is still open, as closing it would normally remove the log.
  fs::copy_file(dir / "other.db-wal", wal);
  sqlite3_close(db);
  {
    Log opened;
    PrefsStore store(file, opened);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.dump(), (Rows{{"Cash", "int", "999"}, {"PlayerName", "string", "Ada"}}));
    EXPECT_TRUE(opened.contains("belongs to another database, so it was not applied to the store")) << allOf(opened);
    EXPECT_TRUE(named(dir, "prefs.db.damaged-").empty()) << "the store itself is sound";
  }
  EXPECT_EQ(named(dir, "prefs.db-wal.foreign-").size(), 1u);

  // An older log of this very store beside the store restored from a later backup.
  {
    PrefsStore store(file, log);
    store.setInt("Cash", 100);
    // Saves the log while Cash is 100; the store then closes and a second session moves the value
    // on to 999.
    fs::copy_file(wal, dir / "old-log");
  }
  {
    PrefsStore store(file, log);
    store.setInt("Cash", 999);
  }
  // Now an older log lies beside a newer store; replaying it would bring back 100.
  fs::copy_file(dir / "old-log", wal);
  {
    Log opened;
    PrefsStore store(file, opened);
    EXPECT_EQ(store.getInt("Cash"), 999) << "no roll-back to the old log's 100";
    EXPECT_TRUE(opened.contains("was written on another state of this store")) << allOf(opened);
  }
  // Two in all: the other database's log from above and this one.
  EXPECT_EQ(named(dir, "prefs.db-wal.foreign-").size(), 2u);

  // The store's own log, left by a kill, is still replayed.
  fs::remove(file);
  // The old store file was removed first because the helper cannot copy over it. Here log and
  // store belong together, so k2 must be read as 2 and nothing said about the log.
  leaveAsKilled(3);
  Log opened;
  PrefsStore store(file, opened);
  EXPECT_EQ(store.getInt("k2"), 2);
  EXPECT_FALSE(opened.contains("write-ahead log")) << allOf(opened);
}

}  // namespace
