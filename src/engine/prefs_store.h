// Preferences store: typed values by key in one SQLite file; a frame's writes commit together at
// its end, and a write outside a frame commits before it returns.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PrefsStore {
 public:
  // Opens or creates the store file at `file` (the game uses dataDir/"prefs.db"; a new one is
  // private to its user, and a link there is never followed).
  // A damaged or foreign file there, or one holding a value of the wrong type, is renamed aside
  // with its write-ahead log to a name that overwrites nothing (prefs.db.damaged-<timestamp>[-n]),
  // the rename is logged as an error naming both paths, and the folder is synced. Every readable
  // value of our own damaged store is copied into the new one; each value dropped is logged. A
  // write-ahead log with no store beside it, or one that would lose commits, is kept beside it
  // (prefs.db-wal.stray-... / .damaged-...). If no file can be opened at all the store lives in
  // memory for this run. Never throws for a bad file.
  PrefsStore(std::filesystem::path file, Log& log);
  // Commits what is still held: shut-down loses no write.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  int getInt(const std::string& key, int def = 0) const;
  // A stored value that is not finite reads as `def` too (dump() still lists it).
  float getFloat(const std::string& key, float def = 0.0f) const;
  std::string getString(const std::string& key, const std::string& def = "") const;
  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, const std::string& value);
  bool hasKey(const std::string& key) const;
  void deleteKey(const std::string& key);
  void deleteAll();
  // Every key with its type ("int"/"float"/"string") and value as text, ordered by key.
  std::vector<std::tuple<std::string, std::string, std::string>> dump() const;

  // From here to endFrame() writes are held (reads see them at once) and then committed in one
  // transaction: one flush per frame that wrote, and a kill loses the whole frame or none of it.
  void beginFrame();
  // Commits the frame's writes. A commit that fails is logged and its writes stay held, so that the
  // next frame (or write outside a frame) retries them; false while anything is held.
  bool endFrame();
  // Commits that reached the file (or the memory store), each one flush of a persistent store.
  int64_t flushes() const { return flushes_; }
  // True while writes wait for a commit: inside a frame, or after a commit failed.
  bool holdsWrites() const { return !held_.empty() || clearHeld_; }

  // False when the file could not be opened and the values last only for this run.
  bool persistent() const { return persistent_; }
  // True when the values were read from a file that cannot be written (they last for this run).
  bool readOnly() const { return readOnly_; }
  // Whether the player's progress reaches the file: yes; not now (the last commit failed, as on a
  // full disk, and it is retried); or not in this run (the store lives in memory).
  enum class Saving { Saved, Failing, NotSaved };
  Saving saving() const { return !persistent_ ? Saving::NotSaved : failedCommits_ > 0 ? Saving::Failing : Saving::Saved; }
  // A line for the player when the store was found damaged and moved aside: how many of its values
  // were kept. Empty otherwise.
  const std::string& recoveryNote() const { return recoveryNote_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  enum class Check { Good, Damaged, Unusable };
  enum Stmt { Select, Upsert, Has, Delete, DeleteAll, Dump, Begin, Commit, StmtCount };
  // A write waiting for its commit.
  struct Held {
    enum Kind : uint8_t { Int, Float, String, Deleted } kind;
    int i = 0;
    float f = 0;
    std::string text;
  };

  bool openFile();
  Check checkFile(std::string& why);
  bool prepareSchema(std::string& why);
  bool prepareStatements(std::string& why);
  bool moveAside(const std::string& why, std::filesystem::path& aside);
  void keepWalAtRisk();                                // prefs_store_recovery.cpp
  // Copies the log into the file and begins a new one with a stamp of this store, so that a log
  // found beside it later can be told to be its own (prefs_store_recovery.cpp).
  void startLog();
  // Returns how many values were kept.
  int salvage(const std::filesystem::path& aside);    // prefs_store_recovery.cpp
  // Copies the values of a store file that can be read but not written into the memory store;
  // how many, or -1 when it cannot be read (prefs_store_recovery.cpp).
  int readOnlyValues();
  void openInMemory();
  void closeDb();

  // Holds the write, and commits it at once outside a frame.
  void hold(const std::string& key, Held value);
  // The held write of the key, or nullptr when the file's value (if any) stands.
  const Held* held(const std::string& key) const;
  // Writes everything held in one transaction; on failure logs (never throws), keeps it held and
  // returns false. `closing`: no later frame will retry.
  bool commit(bool closing = false);
  bool applyHeld();
  std::string heldSummary() const;
  // Finds the key; returns its stored type, or nullptr when absent. Leaves the row on the
  // select statement until it is reset.
  const char* find(const std::string& key) const;
  void logDbError(const char* what, const std::string& key) const;

  std::filesystem::path file_;
  Log& log_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmts_[StmtCount] = {};
  bool persistent_ = false;
  bool readOnly_ = false;
  std::string recoveryNote_;
  std::map<std::string, Held, std::less<>> held_;
  bool clearHeld_ = false;  // a delete-all waits: the file's values read as gone
  int frameDepth_ = 0;
  int64_t flushes_ = 0;
  int failedCommits_ = 0;   // in a row; only the first of a run of failures is logged
  int walPages_ = 0;        // in the log after the last commit
};

// One engine frame of the store, however the frame ends: begins it, and commits it when it goes.
// Reads the store through the owner's pointer, so that a store replaced mid-frame is never touched.
class PrefsFrame {
 public:
  explicit PrefsFrame(const std::unique_ptr<PrefsStore>& store) : store_(store) {
    if (store_) store_->beginFrame();
  }
  ~PrefsFrame() {
    if (store_) store_->endFrame();
  }
  PrefsFrame(const PrefsFrame&) = delete;
  PrefsFrame& operator=(const PrefsFrame&) = delete;

 private:
  const std::unique_ptr<PrefsStore>& store_;
};

}  // namespace eng
