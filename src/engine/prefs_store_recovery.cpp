// Recovery of the preferences store: what a damaged store still holds is kept, and a write-ahead
// log that SQLite would drop or cut short is copied aside first.
#include <fcntl.h>
#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <system_error>
#include <vector>

#include "engine/data_dir_lock.h"
#include "engine/prefs_store.h"
#include "engine/prefs_store_files.h"

namespace eng {

namespace fs = std::filesystem;

namespace prefs_files {

const char* const kValidRow =
    "(type = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) OR "
    "(type = 'float' AND typeof(value) IN ('real', 'null')) OR "
    "(type = 'string' AND typeof(value) = 'text')";

std::string columnText(sqlite3_stmt* stmt, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  if (!text) return {};
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

int renameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
  // The data folder is locked by this process, so nothing else creates names here meanwhile.
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

fs::path withSuffix(const fs::path& p, const char* suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

namespace {

uint32_t word(const std::string& b, size_t at, bool bigEndian) {
  auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return bigEndian ? u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3) : u(3) << 24 | u(2) << 16 | u(1) << 8 | u(0);
}

// SQLite's checksum of a log: two sums over pairs of 32-bit words, carried from frame to frame.
void checksum(const std::string& b, size_t at, size_t n, bool bigEndian, uint32_t& s0, uint32_t& s1) {
  for (size_t i = at; i + 8 <= at + n; i += 8) {
    s0 += word(b, i, bigEndian) + s1;
    s1 += word(b, i + 4, bigEndian) + s0;
  }
}

}  // namespace

std::string walDamage(const std::string& b) {
  if (b.empty()) return {};
  if (b.size() < 32) return "shorter than a log header";
  uint32_t magic = word(b, 0, true);
  if ((magic & ~1u) != 0x377f0682u || word(b, 4, true) != 3007000u) return "not a write-ahead log";
  bool bigEndian = magic & 1;
  uint32_t pageSize = word(b, 8, true);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return "a log header with a bad page size";
  uint32_t s0 = 0, s1 = 0;
  checksum(b, 0, 24, bigEndian, s0, s1);
  if (s0 != word(b, 24, true) || s1 != word(b, 28, true)) return "a log header that fails its checksum";
  const uint32_t salt1 = word(b, 16, true), salt2 = word(b, 20, true);

  // Frames of this log carry its salts; after the last one come leftovers of an earlier log, or a
  // write the process was killed in. A bad frame is damage only when commits follow it.
  const size_t frame = 24 + size_t{pageSize};
  size_t at = 32;
  for (; at + frame <= b.size(); at += frame) {
    if (word(b, at + 8, true) != salt1 || word(b, at + 12, true) != salt2) return {};
    checksum(b, at, 8, bigEndian, s0, s1);
    checksum(b, at + 24, pageSize, bigEndian, s0, s1);
    if (word(b, at, true) == 0 || s0 != word(b, at + 16, true) || s1 != word(b, at + 20, true)) break;
  }
  for (size_t bad = at; at + frame <= b.size(); at += frame)
    if (at > bad && word(b, at + 8, true) == salt1 && word(b, at + 12, true) == salt2 && word(b, at + 4, true) != 0)
      return "frame " + std::to_string((bad - 32) / frame) + " is damaged and commits follow it";
  return {};
}

namespace {

constexpr size_t kStampAt = 60, kAppIdAt = 68;  // in a store's header (its first page)

}  // namespace

std::string walMismatch(const std::string& b, uint32_t storeStamp) {
  if (b.size() < 32) return {};
  uint32_t magic = word(b, 0, true);
  if ((magic & ~1u) != 0x377f0682u) return {};
  const uint32_t pageSize = word(b, 8, true), salt1 = word(b, 16, true), salt2 = word(b, 20, true);
  const size_t frame = 24 + size_t{pageSize};
  // The header as the log's first commit leaves it, if that commit rewrites it.
  bool sawHeader = false, appOurs = false;
  uint32_t stamp = 0;
  bool committed = false;
  for (size_t at = 32; !committed && at + frame <= b.size(); at += frame) {
    if (word(b, at + 8, true) != salt1 || word(b, at + 12, true) != salt2) break;
    if (word(b, at, true) == 1 && pageSize > kAppIdAt + 4) {
      sawHeader = true;
      stamp = word(b, at + 24 + kStampAt, true);
      appOurs = static_cast<int>(word(b, at + 24 + kAppIdAt, true)) == kApplicationId;
    }
    committed = word(b, at + 4, true) != 0;
  }
  if (!committed) return {};  // nothing SQLite would replay
  if (sawHeader && !appOurs) return "belongs to another database";
  if (!sawHeader) return storeStamp == 0 ? "" : "does not begin with a stamp of this store";
  if (stamp == 0 && storeStamp == 0) return {};
  // Begun on this store as it is, or already (partly) copied into it by a checkpoint.
  if (stamp >> 16 == (storeStamp & 0xffffu) || stamp == storeStamp) return {};
  return "was written on another state of this store (an older log beside a store restored from a backup?)";
}

uint32_t storeStamp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(100, '\0');
  if (!in.read(head.data(), 100)) return 0;
  return word(head, kStampAt, true);
}

uint32_t nextStamp(uint32_t current) {
  static std::mt19937 random{std::random_device{}()};
  uint32_t fresh = 1 + random() % 0xffffu;  // never 0: a stamp of 0 is a store of an earlier version
  return (current & 0xffffu) << 16 | fresh;
}

}  // namespace prefs_files

using namespace prefs_files;

void PrefsStore::startLog() {
  if (!persistent_) return;
  // Every commit is synced, so the copy loses nothing; a store that cannot be written stays as is.
  sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  walPages_ = 0;
  sqlite3_stmt* read = nullptr;
  uint32_t current = 0;
  if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW)
    current = static_cast<uint32_t>(sqlite3_column_int64(read, 0));
  sqlite3_finalize(read);
  std::string stamp = "PRAGMA user_version = " + std::to_string(static_cast<int32_t>(nextStamp(current)));
  sqlite3_exec(db_, stamp.c_str(), nullptr, nullptr, nullptr);
}

void PrefsStore::keepWalAtRisk() {
  const fs::path wal = withSuffix(file_, "-wal");
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(wal, ec)) || fs::file_size(wal, ec) == 0) return;
  // SQLite deletes a log whose store is missing or empty, and reads a log only up to a bad frame.
  std::string kind, why;
  auto storeSize = fs::file_size(file_, ec);
  if (ec || storeSize == 0) {
    kind = "stray";
    why = "no store beside it";
  } else {
    std::ifstream in(wal, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // A log that is not the store's would be replayed into it, even into the copy kept aside.
    if (why = walMismatch(bytes, storeStamp(file_)); !why.empty()) kind = "foreign";
    else if (why = walDamage(bytes); !why.empty()) kind = "damaged";
    else return;
  }
  const std::string base = wal.string() + "." + kind + "-" + utcStamp();
  fs::path kept;
  for (int n = 1; n < 10000; ++n) {
    kept = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    if (fs::exists(fs::symlink_status(kept, ec))) continue;
    // A stray or foreign log goes; a damaged one stays, as SQLite still replays its sound part.
    bool moves = kind != "damaged";
    if (moves ? renameNoReplace(wal, kept) == 0 : fs::copy_file(wal, kept, fs::copy_options::none, ec)) {
      if (file_.has_parent_path()) syncFolder(file_.parent_path());
      std::string what = kind == "stray" ? "has " + why : kind == "foreign" ? why + ", so it was not applied to the store"
                                                                         : "has " + why + " (damaged)";
      log_.error("prefs: write-ahead log " + wal.string() + " " + what + "; kept it as " + kept.string());
      return;
    }
  }
  log_.error("prefs: write-ahead log " + wal.string() + " (" + why + ") could not be kept aside");
}

int PrefsStore::salvage(const fs::path& aside) {
  // Read from a copy, so that the file kept aside stays exactly as it was found (SQLite cannot read
  // a store in WAL mode without writing beside it).
  const fs::path copy = withSuffix(file_, ".salvage");
  std::error_code ec;
  auto removeCopy = [&] {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(withSuffix(copy, suffix), ec);
  };
  removeCopy();
  if (!fs::copy_file(aside, copy, ec)) return 0;
  if (fs::exists(withSuffix(aside, "-wal"), ec)) fs::copy_file(withSuffix(aside, "-wal"), withSuffix(copy, "-wal"), ec);
  sqlite3* old = nullptr;
  if (sqlite3_open_v2(copy.c_str(), &old, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(old);
    removeCopy();
    return 0;
  }
  // Lets SQLite read a file shorter than its header says, as a torn store is; nothing is written.
  sqlite3_exec(old, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
  auto run = [&](const char* sql, auto&& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(old, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
    sqlite3_finalize(stmt);
    return rc;
  };
  // Only our own store: a foreign file's rows are not the player's values.
  int appId = 0;
  run("PRAGMA application_id", [&](sqlite3_stmt* s) { appId = sqlite3_column_int(s, 0); });
  struct Row {
    std::string type;
    int kind;
    sqlite3_int64 i;
    double f;
    std::string text;
  };
  std::map<std::string, Row> rows;
  std::map<std::string, std::string> dropped;
  int stopped = SQLITE_DONE;
  if (appId == kApplicationId) {
    // From both ends: a damaged page in the middle then costs only the rows on it.
    for (const char* order : {"SELECT key, type, value FROM prefs ORDER BY key",
                              "SELECT key, type, value FROM prefs ORDER BY key DESC"}) {
      int rc = run(order, [&](sqlite3_stmt* s) {
        std::string key = columnText(s, 0), type = columnText(s, 1);
        int kind = sqlite3_column_type(s, 2);
        sqlite3_int64 i = kind == SQLITE_INTEGER ? sqlite3_column_int64(s, 2) : 0;
        bool ok = sqlite3_column_type(s, 0) == SQLITE_TEXT &&
                  ((type == "int" && kind == SQLITE_INTEGER && i >= INT_MIN && i <= INT_MAX) ||
                   (type == "float" && (kind == SQLITE_FLOAT || kind == SQLITE_NULL)) ||
                   (type == "string" && kind == SQLITE_TEXT));
        if (!ok) {
          const char* stored[] = {"?", "an int", "a float", "a text", "a blob", "nothing"};
          std::string named = type == "int" ? "an int" : type == "float" ? "a float" : type == "string" ? "a text" : "a '" + type + "'";
          dropped[key] = named + " value stored as " + stored[kind] +
                         (kind == SQLITE_INTEGER ? " " + std::to_string(i) : "");
          return;
        }
        rows[key] = {type, kind, i, kind == SQLITE_FLOAT ? sqlite3_column_double(s, 2) : 0.0, columnText(s, 2)};
      });
      if (rc != SQLITE_DONE) stopped = rc;
    }
  }
  sqlite3_close_v2(old);
  removeCopy();

  sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt* put = stmts_[Upsert];
  for (auto& [key, r] : rows) {
    sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(put, 2, r.type.c_str(), -1, SQLITE_TRANSIENT);
    if (r.kind == SQLITE_INTEGER) sqlite3_bind_int64(put, 3, r.i);
    else if (r.kind == SQLITE_FLOAT) sqlite3_bind_double(put, 3, r.f);
    else if (r.kind == SQLITE_NULL) sqlite3_bind_null(put, 3);
    else sqlite3_bind_text(put, 3, r.text.data(), static_cast<int>(r.text.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(put);
    sqlite3_reset(put);
    if (rc != SQLITE_DONE) {
      logDbError("restore", key);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return 0;
    }
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    logDbError("restore", "(the values of " + aside.string() + ")");
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return 0;
  }

  int listed = 0;
  for (auto& [key, why] : dropped)
    if (++listed <= 20) log_.warning("prefs: dropped '" + key + "' from " + aside.string() + ": " + why);
  if (listed > 20) log_.warning("prefs: dropped " + std::to_string(listed - 20) + " more values of the same kind");
  if (stopped != SQLITE_DONE)
    log_.warning("prefs: part of " + aside.string() + " could not be read (" + sqlite3_errstr(stopped) +
                 "); the values on it are lost");
  log_.info("prefs: kept " + std::to_string(rows.size()) + " values of " + aside.string() + " in the new store");
  return static_cast<int>(rows.size());
}

int PrefsStore::readOnlyValues() {
  std::error_code ec;
  if (!db_ || !fs::is_regular_file(fs::symlink_status(file_, ec))) return -1;
  // Without its locks and journal (immutable) only when the folder refuses even those.
  sqlite3* src = nullptr;
  int rows = -1;
  for (const char* how : {"?mode=ro", "?immutable=1"}) {
    std::string uri = "file:" + file_.string() + how;
    if (sqlite3_open_v2(uri.c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK) {
      sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
      sqlite3_stmt* get = nullptr;
      std::string sql = std::string("SELECT key, type, value FROM prefs WHERE ") + kValidRow;
      int appId = 0;
      sqlite3_stmt* id = nullptr;
      if (sqlite3_prepare_v2(src, "PRAGMA application_id", -1, &id, nullptr) == SQLITE_OK && sqlite3_step(id) == SQLITE_ROW)
        appId = sqlite3_column_int(id, 0);
      sqlite3_finalize(id);
      int rc = appId == kApplicationId ? sqlite3_prepare_v2(src, sql.c_str(), -1, &get, nullptr) : SQLITE_NOTADB;
      int n = 0;
      sqlite3_stmt* put = stmts_[Upsert];
      while (rc == SQLITE_OK && sqlite3_step(get) == SQLITE_ROW) {
        for (int col = 0; col < 3; ++col) sqlite3_bind_value(put, col + 1, sqlite3_column_value(get, col));
        if (sqlite3_step(put) == SQLITE_DONE) ++n;
        sqlite3_reset(put);
        sqlite3_clear_bindings(put);
      }
      sqlite3_finalize(get);
      sqlite3_exec(db_, rc == SQLITE_OK ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK && (n > 0 || rows < 0)) rows = n;
    }
    sqlite3_close_v2(src);
    src = nullptr;
    if (rows > 0) break;
  }
  if (rows >= 0) readOnly_ = true;
  return rows;
}

}  // namespace eng
