// Preferences store: one SQLite table, WAL journal synced on every commit, checked at open; writes
// wait in memory for their frame's commit.
#include "engine/prefs_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/data_dir_lock.h"
#include "engine/prefs_store_files.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Stored verbatim in the schema table; the check at open compares against it, so any change here
// needs a migration of existing files.
constexpr const char* kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value, "
    "CHECK((type = 'int' AND typeof(value) = 'integer') OR "
    "(type = 'float' AND typeof(value) IN ('real', 'null')) OR "
    "(type = 'string' AND typeof(value) = 'text'))) WITHOUT ROWID";

constexpr std::array<const char*, 8> kStatements = {
    "SELECT type, value FROM prefs WHERE key = ?1",
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "SELECT key, type, value FROM prefs ORDER BY key",
    "BEGIN IMMEDIATE",
    "COMMIT",
};

// Returns the statement to a clean state whichever way the caller leaves.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() { sqlite3_reset(stmt); }
};

bool isDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string floatText(float value) {
  if (std::isnan(value)) return "nan";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

// Stored as NULL, because SQLite turns a bound NaN into NULL anyway.
float columnFloat(sqlite3_stmt* stmt, int col) {
  if (sqlite3_column_type(stmt, col) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(sqlite3_column_double(stmt, col));
}

}  // namespace

using namespace prefs_files;

PrefsStore::PrefsStore(fs::path file, Log& log) : file_(std::move(file)), log_(log) {
  std::string why;
  fs::path aside;
  for (int attempt = 0; attempt < 2; ++attempt) {
    why.clear();
    Check check = checkFile(why);
    // SQLite opens a file it may not write for reading only; the store would fail every commit.
    if (check == Check::Good && sqlite3_db_readonly(db_, "main") == 1) {
      why = "the file cannot be written";
      check = Check::Unusable;
    }
    if (check == Check::Good && prepareSchema(why) && prepareStatements(why)) {
      persistent_ = true;
      if (!aside.empty()) {
        int kept = salvage(aside);
        recoveryNote_ = kept == 0 ? "The saved game was damaged and could not be read: a new game was started."
                        : kept == 1 ? "The saved game was damaged: 1 saved value was kept."
                                    : "The saved game was damaged: " + std::to_string(kept) + " saved values were kept.";
      }
      // The log is ours to check-point (see startLog): SQLite's own check-points would begin logs
      // without the stamp.
      sqlite3_wal_hook(db_, [](void* self, sqlite3*, const char*, int pages) {
        static_cast<PrefsStore*>(self)->walPages_ = pages;
        return SQLITE_OK;
      }, this);
      startLog();
      return;
    }
    closeDb();
    if (check != Check::Damaged || attempt > 0 || !moveAside(why, aside)) break;
  }
  openInMemory();
  int read = readOnlyValues();
  log_.error("prefs: cannot use store " + file_.string() + " (" + why + "); " +
             (read >= 0 ? "read its " + std::to_string(read) + " values, and " : std::string()) +
             "settings are kept in memory for this run only");
}

PrefsStore::~PrefsStore() {
  commit(true);
  closeDb();
}

void PrefsStore::closeDb() {
  for (auto*& stmt : stmts_) {
    sqlite3_finalize(stmt);
    stmt = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

PrefsStore::Check PrefsStore::checkFile(std::string& why) {
  std::error_code ec;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  // A link is not the store either: writes through it would land wherever it points.
  auto status = fs::symlink_status(file_, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    why = fs::is_symlink(status) ? "a symbolic link" : "not a regular file";
    return Check::Damaged;
  }
  keepWalAtRisk();
  // Made here rather than by SQLite, so that it is private to its user; its journals take its mode.
  if (!fs::exists(status)) {
    int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      if (file_.has_parent_path()) syncFolder(file_.parent_path());
    }
  }

  int rc = sqlite3_open_v2(file_.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return Check::Unusable;
  }
  // Only this process uses the file (the data folder is locked), so SQLite may hold its locks for
  // the connection's life: no lock calls per read, and the WAL index stays in memory instead of a
  // shared-memory file. Set before the first read, or SQLite would already have mapped the index.
  sqlite3_exec(db_, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
  // A tool that briefly had the file open is waited for rather than failing at once.
  sqlite3_busy_timeout(db_, 250);

  // Runs one query, handing each row to `row`; a failure decides between damage and other trouble.
  Check failed = Check::Good;
  auto query = [&](const char* sql, auto&& row) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
    if (rc != SQLITE_DONE) {
      why = sqlite3_errmsg(db_);
      failed = isDamage(rc) ? Check::Damaged : Check::Unusable;
    }
    sqlite3_finalize(stmt);
    return failed == Check::Good;
  };

  std::string verdict;
  if (!query("PRAGMA integrity_check(5)", [&](sqlite3_stmt* s) {
        if (verdict.empty()) verdict = columnText(s, 0);
      }))
    return failed;
  if (verdict != "ok") {
    why = "integrity check: " + verdict;
    return Check::Damaged;
  }

  int objects = 0;
  bool ourTable = false;
  if (!query("SELECT type, name, sql FROM sqlite_master", [&](sqlite3_stmt* s) {
        ++objects;
        if (columnText(s, 0) == "table" && columnText(s, 1) == "prefs" &&
            columnText(s, 2) == kSchema)
          ourTable = true;
      }))
    return failed;
  int appId = 0;
  if (!query("PRAGMA application_id", [&](sqlite3_stmt* s) { appId = sqlite3_column_int(s, 0); }))
    return failed;

  // An empty database is what a first run, or a run killed while creating the file, leaves.
  if (objects == 0 && (appId == 0 || appId == kApplicationId)) return Check::Good;
  if (objects != 1 || !ourTable || appId != kApplicationId) {
    why = "not a preferences store: unexpected tables or application id";
    return Check::Damaged;
  }
  // The table's own check stops such rows being written, but not a tool that turned it off.
  long long wrong = 0;
  std::string count = std::string("SELECT count(*) FROM prefs WHERE NOT (") + kValidRow + ")";
  if (!query(count.c_str(), [&](sqlite3_stmt* s) { wrong = sqlite3_column_int64(s, 0); })) return failed;
  if (wrong == 0) return Check::Good;
  why = std::to_string(wrong) + " value(s) of the wrong type";
  return Check::Damaged;
}

bool PrefsStore::prepareSchema(std::string& why) {
  auto exec = [&](const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    why = err ? err : sqlite3_errmsg(db_);
    sqlite3_free(err);
    return false;
  };
  // WAL synced on every commit: one sync per write, and a killed process leaves a log that the
  // next open replays or ignores, never a half-written table. Should the file system refuse WAL,
  // SQLite keeps its rollback journal, which with FULL sync gives the same guarantee.
  if (!exec("PRAGMA journal_mode = WAL") || !exec("PRAGMA synchronous = FULL")) return false;

  bool empty = true;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master", -1, &stmt, nullptr) == SQLITE_OK)
    empty = sqlite3_step(stmt) != SQLITE_ROW;
  sqlite3_finalize(stmt);
  if (!empty) return true;

  std::string create = std::string("BEGIN IMMEDIATE; ") + kSchema +
                       "; PRAGMA application_id = " + std::to_string(kApplicationId) + "; COMMIT;";
  if (exec(create.c_str())) return true;
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

bool PrefsStore::prepareStatements(std::string& why) {
  for (size_t i = 0; i < kStatements.size(); ++i) {
    if (sqlite3_prepare_v3(db_, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts_[i],
                           nullptr) != SQLITE_OK) {
      why = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

bool PrefsStore::moveAside(const std::string& why, fs::path& aside) {
  static constexpr const char* kSidecars[] = {"-wal", "-journal"};
  const std::string base = file_.string() + ".damaged-" + utcStamp();
  std::error_code ec;
  auto taken = [&](const fs::path& p) { return fs::exists(fs::symlink_status(p, ec)); };

  int err = EEXIST;
  for (int n = 1; err == EEXIST && n < 10000; ++n) {
    aside = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    // The journal files travel with the file, so the name must be free for them too.
    if (taken(withSuffix(aside, "-wal")) || taken(withSuffix(aside, "-journal"))) continue;
    err = renameNoReplace(file_, aside);
  }
  if (err != 0) {
    log_.error("prefs: store file " + file_.string() + " is unusable (" + why +
               ") and could not be moved aside: " + std::generic_category().message(err));
    aside.clear();
    return false;
  }

  // A journal left behind would be replayed into the new store, and one deleted may hold the last
  // writes: it goes with the file, or the store stays in memory rather than lose or mix it.
  bool journalsMoved = true;
  for (const char* suffix : kSidecars) {
    fs::path from = withSuffix(file_, suffix);
    if (!taken(from)) continue;
    if (int e = renameNoReplace(from, withSuffix(aside, suffix)); e != 0) {
      log_.error("prefs: could not move " + from.string() + " beside " + aside.string() + ": " +
                 std::generic_category().message(e));
      journalsMoved = false;
    }
  }
  fs::remove(withSuffix(file_, "-shm"), ec);
  // The renames must survive a power cut, or the old file could come back as the store.
  if (file_.has_parent_path()) syncFolder(file_.parent_path());

  log_.error("prefs: store file " + file_.string() + " is damaged or not ours (" + why +
             "); moved it to " + aside.string() + " and started a new store");
  return journalsMoved;
}

void PrefsStore::openInMemory() {
  std::string why;
  if (sqlite3_open(":memory:", &db_) != SQLITE_OK || !prepareSchema(why) || !prepareStatements(why))
    closeDb();
}

void PrefsStore::logDbError(const char* what, const std::string& key) const {
  log_.error(std::string("prefs: could not ") + what + " '" + key + "' in " + file_.string() +
             ": " + sqlite3_errmsg(db_));
}

const char* PrefsStore::find(const std::string& key) const {
  if (!db_) return nullptr;
  sqlite3_stmt* stmt = stmts_[Select];
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  if (rc != SQLITE_DONE) logDbError("read", key);
  return nullptr;
}

const PrefsStore::Held* PrefsStore::held(const std::string& key) const {
  if (held_.empty()) return nullptr;
  auto it = held_.find(key);
  return it == held_.end() ? nullptr : &it->second;
}

int PrefsStore::getInt(const std::string& key, int def) const {
  if (const Held* h = held(key)) return h->kind == Held::Int ? h->i : def;
  if (!db_ || clearHeld_) return def;
  ResetOnExit reset{stmts_[Select]};
  const char* type = find(key);
  if (!type || std::string_view(type) != "int") return def;
  return static_cast<int>(sqlite3_column_int64(stmts_[Select], 1));
}

float PrefsStore::getFloat(const std::string& key, float def) const {
  // A value that is not finite (a NaN is stored as NULL) means nothing to a reader: the default.
  auto finite = [def](float f) { return std::isfinite(f) ? f : def; };
  if (const Held* h = held(key)) return h->kind == Held::Float ? finite(h->f) : def;
  if (!db_ || clearHeld_) return def;
  ResetOnExit reset{stmts_[Select]};
  const char* type = find(key);
  if (!type || std::string_view(type) != "float") return def;
  return finite(columnFloat(stmts_[Select], 1));
}

std::string PrefsStore::getString(const std::string& key, const std::string& def) const {
  if (const Held* h = held(key)) return h->kind == Held::String ? h->text : def;
  if (!db_ || clearHeld_) return def;
  ResetOnExit reset{stmts_[Select]};
  const char* type = find(key);
  if (!type || std::string_view(type) != "string") return def;
  return columnText(stmts_[Select], 1);
}

bool PrefsStore::hasKey(const std::string& key) const {
  if (const Held* h = held(key)) return h->kind != Held::Deleted;
  if (!db_ || clearHeld_) return false;
  sqlite3_stmt* stmt = stmts_[Has];
  ResetOnExit reset{stmt};
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) logDbError("read", key);
  return rc == SQLITE_ROW;
}

std::vector<std::tuple<std::string, std::string, std::string>> PrefsStore::dump() const {
  std::map<std::string, std::pair<std::string, std::string>> rows;
  if (db_ && !clearHeld_) {
    sqlite3_stmt* stmt = stmts_[Dump];
    ResetOnExit reset{stmt};
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      std::string type = columnText(stmt, 1);
      std::string value;
      if (type == "int")
        value = std::to_string(sqlite3_column_int64(stmt, 2));
      else if (type == "float")
        value = floatText(columnFloat(stmt, 2));
      else
        value = columnText(stmt, 2);
      rows.emplace(columnText(stmt, 0), std::pair(std::move(type), std::move(value)));
    }
    if (rc != SQLITE_DONE) logDbError("list", "(all keys)");
  }
  for (const auto& [key, h] : held_) {
    if (h.kind == Held::Deleted)
      rows.erase(key);
    else if (h.kind == Held::Int)
      rows[key] = {"int", std::to_string(h.i)};
    else if (h.kind == Held::Float)
      rows[key] = {"float", floatText(h.f)};
    else
      rows[key] = {"string", h.text};
  }
  std::vector<std::tuple<std::string, std::string, std::string>> out;
  out.reserve(rows.size());
  for (auto& [key, tv] : rows) out.emplace_back(key, std::move(tv.first), std::move(tv.second));
  return out;
}

}  // namespace eng
