// Preferences store and data-folder lock: typed values, a write that fails, damaged files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <variant>

#include "engine/data_dir_lock.h"
#include "engine/prefs_store.h"
#include "engine/support/store_files.h"

namespace {

namespace fs = std::filesystem;
using eng::DataDirLock;
using eng::Log;
using eng::PrefsStore;

using store_test::errorLines;
using store_test::readBytes;
using store_test::writeBytes;

// The same seed gives the same bytes, so a failing case can be repeated, while different seeds
// keep the contents of several files apart.
std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string out(n, '\0');
  for (auto& c : out) c = static_cast<char>(gen());
  return out;
}

// Files the store moved aside in `dir`, without the journals that travel with them.
std::vector<fs::path> movedAside(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    // SQLite's side files share the moved store's name with a suffix; leaving them out lets a test
    // count one file for each damaged store.
    if (name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal") &&
        !name.ends_with("-journal") && !name.ends_with("-shm"))
      out.push_back(entry.path());
  }
  return out;
}

// Returns void because gtest's ASSERT macros need it. Such a failure leaves this helper only, and
// the caller goes on.
void makeSqlite(const fs::path& p, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // `mkdtemp` replaces the X's in place, so the template has to be a writable string, and `tmpl`
    // holds the real path afterwards.
    std::string tmpl = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    file_ = dir_ / "prefs.db";
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // disturb the result of the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path dir_;
  fs::path file_;
  Log log_;
};

// Takes over the temporary folder and its cleanup; the lock tests use subfolders of `dir_`.
class DataDirLockTest : public PrefsStoreTest {};

// --- typed values -------------------------------------------------------------------------------

using Value = std::variant<int, float, std::string>;
struct TypedCase {
  std::string key;
  Value value;
};

// Compares bits, because `==` would call 0.0 and -0.0 equal. NaN is treated apart: it equals
// nothing, itself included, so any NaN matches any other here.
bool sameFloat(float a, float b) {
  return std::isnan(a) ? std::isnan(b) : std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// One list serves both writing and checking. Keys must be unique, as a repeated key would replace
// the earlier value and make the row count wrong. Text with a zero byte needs its length given, or
// it would end at that byte.
const std::vector<TypedCase>& typedCases() {
  static const std::vector<TypedCase> cases = {
      {"int.zero", 0},
      {"int.min", INT_MIN},
      {"int.max", INT_MAX},
      {"int.negative", -1},
      {"float.zero", 0.0f},
      {"float.negative-zero", -0.0f},
      {"float.denormal", std::numeric_limits<float>::denorm_min()},
      {"float.max", FLT_MAX},
      {"float.-inf", -std::numeric_limits<float>::infinity()},
      {"float.nan", std::numeric_limits<float>::quiet_NaN()},
      {"float.whole", 3.0f},
      {"float.fraction", 0.1f},
      {"string.empty", std::string()},
      {"string.sql", std::string("'); DROP TABLE prefs; --")},
      {"string.utf8", std::string("h\xc3\xa9llo \xe2\x9c\x93")},
      {"string.nul", std::string("a\0b", 3)},
      {"string.long", std::string(200000, 'x')},
      {"", 7},
      {"key with 'quote'; --", 8},
      {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", 9.5f},
  };
  return cases;
}

// Reads the key with every getter: its own type gives the value, the others their default.
void expectStored(const PrefsStore& store, const TypedCase& c) {
  // The defaults -77, -7.5 and "def" are values that no case stores, so a getter that returns one
  // of them has certainly fallen back.
  SCOPED_TRACE("key '" + c.key + "'");
  EXPECT_TRUE(store.hasKey(c.key));
  // `get_if` gives null when the case holds another type, and that selects the check for the
  // default.
  if (auto* v = std::get_if<int>(&c.value))
    EXPECT_EQ(store.getInt(c.key, -77), *v);
  else
    EXPECT_EQ(store.getInt(c.key, -77), -77);
  if (auto* v = std::get_if<float>(&c.value))
    // A value that is not finite is kept (the listing shows it) but reads as the default.
    EXPECT_TRUE(sameFloat(store.getFloat(c.key, -7.5f), std::isfinite(*v) ? *v : -7.5f))
        << store.getFloat(c.key, -7.5f) << " vs " << *v;
  else
    EXPECT_EQ(store.getFloat(c.key, -7.5f), -7.5f);
  if (auto* v = std::get_if<std::string>(&c.value))
    EXPECT_EQ(store.getString(c.key, "def"), *v);
  else
    EXPECT_EQ(store.getString(c.key, "def"), "def");
}

// Goes through four stages: all keys missing, all written, all read in the same store, then all
// read in a new store on the same file. The listing is checked last.
TEST_F(PrefsStoreTest, TypedValuesReadBackOnlyAsTheirTypeAndSurviveReopening) {
  {
    PrefsStore store(file_, log_);
    EXPECT_TRUE(store.persistent());
    for (const auto& c : typedCases()) {
      SCOPED_TRACE("missing key '" + c.key + "'");
      EXPECT_FALSE(store.hasKey(c.key));
      EXPECT_EQ(store.getInt(c.key), 0);
      EXPECT_EQ(store.getInt(c.key, 42), 42);
      EXPECT_EQ(store.getFloat(c.key), 0.0f);
      EXPECT_EQ(store.getFloat(c.key, 2.5f), 2.5f);
      EXPECT_EQ(store.getString(c.key), "");
      EXPECT_EQ(store.getString(c.key, "def"), "def");
    }
    for (const auto& c : typedCases())
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // `if constexpr` compiles just the branch for the type at hand; with a plain `if` each
            // setter call would have to compile for all three types.
            if constexpr (std::is_same_v<T, int>)
              store.setInt(c.key, v);
            else if constexpr (std::is_same_v<T, float>)
              store.setFloat(c.key, v);
            else
              store.setString(c.key, v);
          },
          c.value);
    // Checked after all the writes rather than one by one, so that a key which disturbed another's
    // value would show.
    for (const auto& c : typedCases()) expectStored(store, c);
  }

  // The first store has to be closed by now: a file still held by another store is refused, as a
  // test further down shows.
  PrefsStore reopened(file_, log_);
  for (const auto& c : typedCases()) expectStored(reopened, c);

  // The dump names each type and gives text that reads back as the same value.
  auto rows = reopened.dump();
  // Equal counts rule out extra rows, and the loop below then finds each case by its key.
  ASSERT_EQ(rows.size(), typedCases().size());
  for (const auto& c : typedCases()) {
    SCOPED_TRACE("dump of '" + c.key + "'");
    auto row =
        std::find_if(rows.begin(), rows.end(), [&](auto& r) { return std::get<0>(r) == c.key; });
    ASSERT_NE(row, rows.end());
    const auto& [key, type, text] = *row;
    if (auto* v = std::get_if<int>(&c.value)) {
      EXPECT_EQ(type, "int");
      EXPECT_EQ(text, std::to_string(*v));
    } else if (auto* f = std::get_if<float>(&c.value)) {
      EXPECT_EQ(type, "float");
      // The text is parsed back rather than compared, so any spelling passes that gives the same
      // float, including -0, infinity and NaN.
      EXPECT_TRUE(sameFloat(std::strtof(text.c_str(), nullptr), *f)) << text;
    } else {
      EXPECT_EQ(type, "string");
      EXPECT_EQ(text, std::get<std::string>(c.value));
    }
  }
  // Values that are not finite are stored without counting as damage on reopening.
  EXPECT_TRUE(errorLines(log_).empty());
}

TEST_F(PrefsStoreTest, SetWithAnotherTypeReplacesValueAndType) {
  {
    PrefsStore store(file_, log_);
    store.setInt("k", 5);
    store.setString("k", "five");
    // The old int must not remain beside the string: a key has one value and one type.
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(store.getString("k"), "five");
    store.setFloat("k", 0.5f);
    EXPECT_EQ(store.getString("k", "gone"), "gone");
    EXPECT_EQ(store.getFloat("k"), 0.5f);
  }
  PrefsStore reopened(file_, log_);
  using Row = std::tuple<std::string, std::string, std::string>;
  // One row shows that three writes under one key replaced each other on disk as well.
  EXPECT_EQ(reopened.dump(), std::vector<Row>{Row("k", "float", "0.5")});
}

TEST_F(PrefsStoreTest, DeleteKeyAndDeleteAllLastAcrossReopening) {
  {
    PrefsStore store(file_, log_);
    store.setInt("a", 1);
    store.setFloat("b", 2.0f);
    store.setString("c", "three");
    store.deleteKey("b");
    // Deleting a key that does not exist is no error; the log is checked at the end.
    store.deleteKey("never-set");
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_EQ(store.getFloat("b", 1.5f), 1.5f);
    EXPECT_EQ(store.getInt("a"), 1);
    EXPECT_EQ(store.getString("c"), "three");
  }
  {
    PrefsStore store(file_, log_);
    EXPECT_FALSE(store.hasKey("b"));
    // "a" and "c" are left, so the deletion of "b" reached the file.
    EXPECT_EQ(store.dump().size(), 2u);
    store.deleteAll();
    EXPECT_TRUE(store.dump().empty());
    EXPECT_FALSE(store.hasKey("a"));
    // Written after the delete-all, it has to be the only row found on reopening.
    store.setInt("after", 1);
  }
  PrefsStore reopened(file_, log_);
  using Row = std::tuple<std::string, std::string, std::string>;
  EXPECT_EQ(reopened.dump(), std::vector<Row>{Row("after", "int", "1")});
  EXPECT_TRUE(errorLines(log_).empty());
}

// --- durability (see test_prefs_frames for kills) ------------------------------------------------

TEST_F(PrefsStoreTest, FailedWriteIsLoggedNotThrownAndLeavesTheStoreSound) {
  // The child's file size limit stands in for a full disk without touching the real one.
  pid_t pid = ::fork();
  // From here on parent and child run the same code until `pid` tells them apart.
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // Gathers the child's findings as bits, 1 for no failure logged and 2 for a lost value, so 3
    // means both. The exit status is all the parent gets to see.
    int code = 0;
    {
      Log log;
      PrefsStore store(file_, log);
      store.setString("kept", "before the disk filled");
      // Lowers soft and hard limit alike, since this child never needs them back; the parent's
      // limits are unaffected.
      rlimit limit{256 * 1024, 256 * 1024};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      const std::string big(32 * 1024, 'x');
      // Stops at the first failure logged. At most 64 values of 32 KiB are tried, 2 MiB in all or
      // eight times the limit, so the loop ends even if no failure is ever logged.
      for (int i = 0; i < 64 && !log.contains("could not save 'big"); ++i)
        store.setString("big" + std::to_string(i), big);
      if (!log.contains("could not save 'big")) code |= 1;
      // The earlier value has to be readable from the same store right after the failed write.
      if (store.getString("kept") != "before the disk filled") code |= 2;
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A child ended by a signal has no exit code to decode, so this comes before the bits are read.
  ASSERT_TRUE(WIFEXITED(status)) << "child died, status " << status;
  EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "no write failure was logged";
  EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "an earlier value was lost after a failed write";

  // Opened in the parent, without the limit: the failed write must have left a file that opens
  // without an error and still takes new values.
  PrefsStore store(file_, log_);
  EXPECT_TRUE(errorLines(log_).empty());
  EXPECT_EQ(store.getString("kept"), "before the disk filled");
  store.setInt("later", 1);
  EXPECT_EQ(store.getInt("later"), 1);
}

// --- damaged and foreign files ------------------------------------------------------------------

struct DamageCase {
  const char* name;
  void (*make)(const fs::path& file);
  // When false, the test also demands that the new store is empty. For our own torn store it makes
  // no claim about how much is kept.
  bool ours = false;  // what can still be read of our own store is kept (see test_prefs_recovery)
};

const DamageCase kDamageCases[] = {
    {"random bytes", [](const fs::path& f) { writeBytes(f, randomBytes(64 * 1024, 1)); }},
    {"SQLite magic then garbage",
     [](const fs::path& f) {
       // The literal has 15 characters; length 16 takes in its closing zero byte, which is part of
       // the SQLite file header. The file thus passes a look at its first bytes and fails only
       // when read further.
       writeBytes(f, std::string("SQLite format 3", 16) + randomBytes(8192, 2));
     }},
    {"foreign SQLite database",
     [](const fs::path& f) {
       // A healthy database with no prefs table, so being readable by SQLite is not enough to be
       // taken over.
       makeSqlite(
           f, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
     }},
    {"prefs table of another shape",
     [](const fs::path& f) {
       // Has the right table name but other columns. Its row must not be taken, although it has a
       // key and a value.
       makeSqlite(f, "CREATE TABLE prefs(key TEXT, value); INSERT INTO prefs VALUES('k', 1);");
     }},
    {"our store with a page torn away",
     [](const fs::path& f) {
       {
         // The inner scope closes the store before the file is cut, so the data is in the main
         // file and the damage comes from the cut alone.
         Log log;
         PrefsStore store(f, log);
         for (int i = 0; i < 200; ++i)
           store.setString("k" + std::to_string(i), std::string(1000, 'v'));
       }
       fs::resize_file(f, fs::file_size(f) / 2);
     },
     true},
};

TEST_F(PrefsStoreTest, DamagedOrForeignFileIsMovedAsideIntactAndNoneOfAForeignFileIsTaken) {
  int n = 0;
  for (const auto& c : kDamageCases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, so the count of moved files concerns that case alone.
    fs::path dir = dir_ / std::to_string(n++);
    fs::create_directories(dir);
    fs::path file = dir / "prefs.db";
    c.make(file);
    // Read before the store sees the file; the moved copy must equal it byte for byte.
    const std::string original = readBytes(file);
    Log log;
    {
      PrefsStore store(file, log);
      auto moved = movedAside(dir);
      ASSERT_EQ(moved.size(), 1u);
      EXPECT_EQ(readBytes(moved[0]), original);
      auto errors = errorLines(log);
      ASSERT_EQ(errors.size(), 1u);
      // The one error has to name both the store's path and the place the old file went, so that a
      // player can find it.
      EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find(moved[0].string()), std::string::npos) << errors[0];
      EXPECT_TRUE(store.persistent());
      if (!c.ours) {
        EXPECT_TRUE(store.dump().empty());
      }
      // Written to the replacement store and looked up after reopening, which shows that the
      // replacement really lies on disk.
      store.setString("name", "fresh");
    }
    log.clear();
    PrefsStore reopened(file, log);
    EXPECT_EQ(reopened.getString("name"), "fresh");
    EXPECT_TRUE(errorLines(log).empty());
    // Still one: the second opening found a sound file and moved nothing.
    EXPECT_EQ(movedAside(dir).size(), 1u);
  }
}

TEST_F(PrefsStoreTest, RepeatedDamageNeverOverwritesAnEarlierMovedFile) {
  // Rounds in the same second compete for the same timestamped name.
  std::set<std::string> originals;
  for (unsigned round = 0; round < 3; ++round) {
    // Seeds 100, 101 and 102 give three different contents, so an overwritten file would be missed
    // below.
    const std::string bytes = randomBytes(4096, 100 + round);
    originals.insert(bytes);
    writeBytes(file_, bytes);
    // Opens and closes at once: the damaged file is moved and a new store takes its place, which
    // the next round overwrites with fresh garbage.
    PrefsStore store(file_, log_);
  }
  std::set<std::string> kept;
  for (const auto& p : movedAside(dir_)) kept.insert(readBytes(p));
  // Compares contents as sets, since directory order is not fixed. Together with the count of 3
  // this means that each damaged file was kept exactly once.
  EXPECT_EQ(kept, originals);
  EXPECT_EQ(movedAside(dir_).size(), 3u);
}

TEST_F(PrefsStoreTest, EmptyFileIsANewStoreNotDamage) {
  // What a process killed while first creating the file leaves behind.
  writeBytes(file_, "");
  // An empty file holds nothing to save, so it is used as it is, with no error and no copy set
  // aside.
  PrefsStore store(file_, log_);
  EXPECT_TRUE(errorLines(log_).empty());
  EXPECT_TRUE(movedAside(dir_).empty());
  store.setInt("k", 1);
  EXPECT_EQ(store.getInt("k"), 1);
}

TEST_F(PrefsStoreTest, UnopenableLocationKeepsValuesInMemoryAndTouchesNothing) {
  fs::path blocker = dir_ / "blocker";
  writeBytes(blocker, "a plain file where a folder should be");
  // The parent of this path is a plain file, so neither the folder nor the store can be created,
  // whatever the user's rights.
  fs::path file = blocker / "prefs.db";
  PrefsStore store(file, log_);
  EXPECT_FALSE(store.persistent());
  auto errors = errorLines(log_);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
  // Writes must still work for this run, though they do not outlast it.
  store.setInt("k", 3);
  EXPECT_EQ(store.getInt("k"), 3);
  EXPECT_EQ(readBytes(blocker), "a plain file where a folder should be");
}

TEST_F(PrefsStoreTest, FileBusyInAnotherStoreIsNotTakenForDamage) {
  // Stays open to the end of the test, so the second store meets a file in use.
  PrefsStore first(file_, log_);
  first.setString("kept", "yes");
  Log second;
  PrefsStore busy(file_, second);
  // The second store goes on without the file. Moving it aside as damaged would take it away from
  // the first store while that one is using it.
  EXPECT_FALSE(busy.persistent());
  ASSERT_EQ(errorLines(second).size(), 1u);
  EXPECT_NE(errorLines(second)[0].find(file_.string()), std::string::npos) << errorLines(second)[0];
  EXPECT_TRUE(movedAside(dir_).empty());
  EXPECT_EQ(first.getString("kept"), "yes");
}

// --- data folder lock ---------------------------------------------------------------------------

struct ChildAttempt {
  bool acquired = false;
  std::string error;
};

// Tries the lock from another process, as a second copy of the game would.
ChildAttempt acquireInChild(const fs::path& dir) {
  // The child sends one byte, '1' or '0', followed by the error text, and the parent splits the
  // two again. The child tries the lock anew instead of relying on what it inherited by the fork.
  int fds[2];
  if (::pipe(fds) != 0) return {false, "pipe failed"};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string error;
    auto lock = DataDirLock::acquire(dir, error);
    // The child still holds the lock while it reports and ends right after, so the lock is free
    // again once the parent has waited for it.
    std::string report = (lock ? "1" : "0") + error;
    ssize_t written = ::write(fds[1], report.data(), report.size());
    ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
  }
  ::close(fds[1]);
  std::string report;
  char buf[512];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) report.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Nothing received means that the child never got to its report, which must not pass for an
  // ordinary refusal.
  if (report.empty()) return {false, "child reported nothing"};
  return {report[0] == '1', report.substr(1)};
}

TEST_F(DataDirLockTest, SecondHolderIsRefusedAcrossProcessesUntilReleased) {
  // None of the three levels exists, so taking the lock has to create the whole path.
  const fs::path data = dir_ / "not" / "yet" / "there";
  std::string error;
  auto held = DataDirLock::acquire(data, error);
  ASSERT_NE(held, nullptr) << error;

  std::string again;
  // A second try in the same process is refused as well, not just one from another process.
  EXPECT_EQ(DataDirLock::acquire(data, again), nullptr);
  EXPECT_NE(again.find(data.string()), std::string::npos) << again;

  ChildAttempt other = acquireInChild(data);
  EXPECT_FALSE(other.acquired);
  EXPECT_NE(other.error.find(data.string()), std::string::npos) << other.error;
  // The holder is this test process, so its pid has to appear in what the refused child was told.
  EXPECT_NE(other.error.find(std::to_string(::getpid())), std::string::npos) << other.error;

  held.reset();
  other = acquireInChild(data);
  EXPECT_TRUE(other.acquired) << other.error;
  // The child that had the lock is gone, and its leftover lock file must not block a new holder.
  EXPECT_NE(DataDirLock::acquire(data, error), nullptr) << error;
}

TEST_F(DataDirLockTest, NewFolderIsPrivateAndAPlantedLinkIsNeverFollowed) {
  const fs::path data = dir_ / "new" / "profile";
  std::string error;
  // The returned lock is a temporary and is released at the end of this statement; the folder and
  // its file stay for the permission checks.
  ASSERT_NE(DataDirLock::acquire(data, error), nullptr) << error;
  EXPECT_EQ(fs::status(data).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(data / "data.lock").permissions(), fs::perms::owner_read | fs::perms::owner_write);

  const fs::path planted = dir_ / "planted";
  fs::create_directories(planted);
  writeBytes(dir_ / "precious", "keep me");
  fs::create_symlink(dir_ / "precious", planted / "data.lock");
  EXPECT_EQ(DataDirLock::acquire(planted, error), nullptr);
  EXPECT_NE(error.find(planted.string()), std::string::npos) << error;
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  // A lock that followed the link would have written the holder's pid into this file.
  EXPECT_EQ(readBytes(dir_ / "precious"), "keep me");

  // A hard link is a second name of the same file: its target would get the pid too.
  fs::remove(planted / "data.lock");
  // A hard link looks like any regular file, so a check for symbolic links would let it through;
  // it has to be refused on its own ground.
  fs::create_hard_link(dir_ / "precious", planted / "data.lock");
  EXPECT_EQ(DataDirLock::acquire(planted, error), nullptr);
  EXPECT_NE(error.find("hard link"), std::string::npos) << error;
  EXPECT_EQ(readBytes(dir_ / "precious"), "keep me");
}

TEST_F(DataDirLockTest, FolderThatCannotBeCreatedIsNamedInTheError) {
  fs::path blocker = dir_ / "blocker";
  writeBytes(blocker, "x");
  std::string error;
  // A plain file stands where the parent folder should be, so creation fails whatever the user's
  // rights.
  EXPECT_EQ(DataDirLock::acquire(blocker / "data", error), nullptr);
  EXPECT_NE(error.find((blocker / "data").string()), std::string::npos) << error;
}

}  // namespace

namespace {

// The game itself, started on a folder another game holds: it must refuse, say why, and touch nothing.
TEST_F(DataDirLockTest, SecondGameOnTheSameFolderRefusesToStart) {
  const fs::path data = dir_ / "profile";
  std::string error;
  // Held by this process through the whole test, so the game started below meets a folder in use.
  auto held = DataDirLock::acquire(data, error);
  ASSERT_NE(held, nullptr) << error;

  // Error output is merged into standard output because `popen` reads only the latter. One
  // headless frame keeps the run short should the game start after all.
  std::string cmd = std::string("'") + WARRIOR_BINARY + "' --headless --frames 1 --data-dir '" + data.string() + "' 2>&1";
  FILE* out = ::popen(cmd.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string printed;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, out)) printed.append(buf, n);
  int status = ::pclose(out);
  // Asks for a normal exit with a code other than 0, so a game that crashed does not pass for one
  // that refused.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << printed;
  EXPECT_NE(printed.find("in use by another game process"), std::string::npos) << printed;
  EXPECT_FALSE(fs::exists(data / "prefs.db")) << "the refused game must not open the store";
}

}  // namespace
