// Writes of the preferences store: held in memory, and committed in one transaction per frame (or
// at once outside a frame); a commit that fails keeps them for the next one.
#include <sqlite3.h>

#include <cmath>
#include <string>

#include "engine/prefs_store.h"

namespace eng {

namespace {

constexpr int kLogPages = 1000;  // SQLite's own check-point size

}  // namespace

void PrefsStore::hold(const std::string& key, Held value) {
  // SQLite refuses a row longer than its limit; held, it would fail every later commit with it.
  if (db_ && key.size() + value.text.size() + 64 > static_cast<size_t>(sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, -1))) {
    log_.error("prefs: could not save '" + key + "' in " + file_.string() + ": the value is too long to store");
    return;
  }
  held_.insert_or_assign(key, std::move(value));
  if (frameDepth_ == 0) commit();
}

void PrefsStore::setInt(const std::string& key, int value) { hold(key, {Held::Int, value, 0, {}}); }

void PrefsStore::setFloat(const std::string& key, float value) { hold(key, {Held::Float, 0, value, {}}); }

void PrefsStore::setString(const std::string& key, const std::string& value) {
  hold(key, {Held::String, 0, 0, value});
}

void PrefsStore::deleteKey(const std::string& key) { hold(key, {Held::Deleted, 0, 0, {}}); }

void PrefsStore::deleteAll() {
  held_.clear();
  clearHeld_ = true;
  if (frameDepth_ == 0) commit();
}

void PrefsStore::beginFrame() { ++frameDepth_; }

bool PrefsStore::endFrame() {
  if (frameDepth_ > 0) --frameDepth_;
  return frameDepth_ > 0 || commit();
}

bool PrefsStore::applyHeld() {
  auto run = [&](Stmt which) {
    int rc = sqlite3_step(stmts_[which]);
    sqlite3_reset(stmts_[which]);
    return rc == SQLITE_DONE;
  };
  if (clearHeld_ && !run(DeleteAll)) return false;
  for (const auto& [key, h] : held_) {
    sqlite3_stmt* s = stmts_[h.kind == Held::Deleted ? Delete : Upsert];
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (h.kind == Held::Int) {
      sqlite3_bind_text(s, 2, "int", -1, SQLITE_STATIC);
      sqlite3_bind_int64(s, 3, h.i);
    } else if (h.kind == Held::Float) {
      sqlite3_bind_text(s, 2, "float", -1, SQLITE_STATIC);
      // Stored as NULL, because SQLite turns a bound NaN into NULL anyway.
      if (std::isnan(h.f))
        sqlite3_bind_null(s, 3);
      else
        sqlite3_bind_double(s, 3, static_cast<double>(h.f));
    } else if (h.kind == Held::String) {
      sqlite3_bind_text(s, 2, "string", -1, SQLITE_STATIC);
      sqlite3_bind_text(s, 3, h.text.data(), static_cast<int>(h.text.size()), SQLITE_STATIC);
    }
    bool ok = run(h.kind == Held::Deleted ? Delete : Upsert);
    sqlite3_clear_bindings(s);
    if (!ok) return false;
  }
  return true;
}

std::string PrefsStore::heldSummary() const {
  if (held_.empty()) return "delete all keys";
  if (held_.size() == 1 && !clearHeld_) {
    const auto& [key, h] = *held_.begin();
    return std::string(h.kind == Held::Deleted ? "delete '" : "save '") + key + "'";
  }
  std::string out = "save " + std::to_string(held_.size() + (clearHeld_ ? 1 : 0)) + " changes (";
  if (clearHeld_) out += "delete all keys, ";
  int listed = 0;
  for (const auto& entry : held_) {
    if (listed == 3) {
      out += ", ...";
      break;
    }
    out += (listed++ ? ", '" : "'") + entry.first + "'";
  }
  return out + ")";
}

bool PrefsStore::commit(bool closing) {
  if (!holdsWrites()) return true;
  // With no database at all the values live in memory only; opening has said so.
  if (!db_) return false;
  // One transaction for all of it: the file holds the whole frame or none of it.
  bool ok = sqlite3_step(stmts_[Begin]) == SQLITE_DONE;
  sqlite3_reset(stmts_[Begin]);
  ok = ok && applyHeld();
  // Synced before step returns (WAL, synchronous = FULL).
  if (ok) {
    ok = sqlite3_step(stmts_[Commit]) == SQLITE_DONE;
    sqlite3_reset(stmts_[Commit]);
  }
  if (!ok) {
    std::string why = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (closing)
      log_.error("prefs: could not " + heldSummary() + " in " + file_.string() + ": " + why +
                 "; the game is closing, so these changes are lost");
    else if (failedCommits_++ == 0)
      log_.error("prefs: could not " + heldSummary() + " in " + file_.string() + ": " + why +
                 "; kept in memory and retried every frame");
    return false;
  }
  if (failedCommits_ > 0)
    log_.info("prefs: saved the changes held in memory to " + file_.string() + " after " +
              std::to_string(failedCommits_) + " failed attempt(s)");
  failedCommits_ = 0;
  held_.clear();
  clearHeld_ = false;
  ++flushes_;
  if (walPages_ >= kLogPages && !closing) startLog();
  return true;
}

}  // namespace eng
