// Exclusive lock of a data folder, so that two game processes never share one preferences store.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace eng {

// Holds an flock on a lock file inside the folder for the object's life. The lock belongs to the
// open file, so the operating system drops it when the process dies, however it dies.
class DataDirLock {
 public:
  // Creates the folder if needed (0700, and syncs its parent). Returns nullptr and fills `error` with a message naming the
  // folder when another process holds it, or when the folder or its lock file cannot be created or
  // opened.
  static std::unique_ptr<DataDirLock> acquire(const std::filesystem::path& dir, std::string& error);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  const std::filesystem::path& dir() const { return dir_; }

 private:
  DataDirLock(std::filesystem::path dir, int fd) : dir_(std::move(dir)), fd_(fd) {}

  std::filesystem::path dir_;
  int fd_;
};

// Flushes a folder's entries (a new or renamed file in it) to the disk; false when it cannot.
bool syncFolder(const std::filesystem::path& dir);

}  // namespace eng
