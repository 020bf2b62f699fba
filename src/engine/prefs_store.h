// Preferences store: typed values by key in one SQLite file, each write durable when it returns.
#pragma once
#include <filesystem>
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
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  int getInt(const std::string& key, int def = 0) const;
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

  // False when the file could not be opened and the values last only for this run.
  bool persistent() const { return persistent_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  enum class Check { Good, Damaged, Unusable };
  enum Stmt { Select, Upsert, Has, Delete, DeleteAll, Dump, StmtCount };

  bool openFile();
  Check checkFile(std::string& why);
  bool prepareSchema(std::string& why);
  bool prepareStatements(std::string& why);
  bool moveAside(const std::string& why, std::filesystem::path& aside);
  void keepWalAtRisk();                                // prefs_store_recovery.cpp
  void salvage(const std::filesystem::path& aside);   // prefs_store_recovery.cpp
  void openInMemory();
  void closeDb();

  // Binds the key, runs the write as its own transaction, and logs (never throws) a failure.
  template <typename BindValue>
  void write(Stmt which, const std::string& key, const char* what, BindValue bindValue);
  // Finds the key; returns its stored type, or nullptr when absent. Leaves the row on the
  // select statement until it is reset.
  const char* find(const std::string& key) const;
  void logDbError(const char* what, const std::string& key) const;

  std::filesystem::path file_;
  Log& log_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmts_[StmtCount] = {};
  bool persistent_ = false;
};

}  // namespace eng
