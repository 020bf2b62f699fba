// Inside the preferences store: the file handling its open check and its recovery share.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3_stmt;

namespace eng::prefs_files {

// Marks the file as ours, so that a foreign database that happens to have a "prefs" table with the
// same columns is still not taken for the store (nor its rows salvaged).
constexpr int kApplicationId = 0x57505246;

// A row as the getters read it (an SQL condition): the value of the named type, an int within the
// int range.
extern const char* const kValidRow;

std::string columnText(sqlite3_stmt* stmt, int col);
// The time now, for the names of files moved aside ("20260101-120000").
std::string utcStamp();
// Renames without ever replacing an existing file; returns 0 or an errno value.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
std::filesystem::path withSuffix(const std::filesystem::path& p, const char* suffix);

// Why a write-ahead log would lose commits if SQLite opened it (a damaged header, or a damaged
// frame with committed frames after it); empty when it is sound or empty.
std::string walDamage(const std::string& bytes);

// Every log the store writes begins with a commit that rewrites the store's header stamp (its
// user_version): the low half of the stamp it was begun on, then a new random half. Why the log
// does not belong on a store whose header holds `storeStamp` (another database's log, or an older
// log of this store beside a store restored from a backup); empty when it does, or when neither
// carries a stamp (a store of an earlier version).
std::string walMismatch(const std::string& walBytes, uint32_t storeStamp);
// The stamp in the header of a store file (0 when it has none or is shorter than a header).
uint32_t storeStamp(const std::filesystem::path& file);
// The stamp a new log begins with on a store whose header holds `current`.
uint32_t nextStamp(uint32_t current);

}  // namespace eng::prefs_files
