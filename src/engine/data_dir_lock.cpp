// Exclusive lock of a data folder through flock on "data.lock" inside it.
#include "engine/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace eng {

namespace {

// Built by appending: GCC 12 at -O3 takes "\"" + s + "\"" for an overlapping copy (-Wrestrict).
std::string quoted(const std::filesystem::path& dir) {
  std::string out = "\"";
  out += dir.string();
  out += '"';
  return out;
}

// The holder writes its process id into the lock file, so the refusal can say who has the folder.
std::string holderOf(int fd) {
  char buf[32] = {};
  ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  std::string pid;
  for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) pid += buf[i];
  return pid.empty() ? "" : " (process " + pid + ")";
}

}  // namespace

std::unique_ptr<DataDirLock> DataDirLock::acquire(const std::filesystem::path& dir,
                                                  std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot create data folder " + quoted(dir) + ": " + ec.message();
    return nullptr;
  }
  const std::filesystem::path lockFile = dir / "data.lock";
  int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open lock file in data folder " + quoted(dir) + ": " + std::strerror(errno);
    return nullptr;
  }
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    int err = errno;
    if (err == EWOULDBLOCK)
      error = "data folder " + quoted(dir) + " is in use by another game process" + holderOf(fd) +
              "; close it first";
    else
      error = "cannot lock data folder " + quoted(dir) + ": " + std::strerror(err);
    ::close(fd);
    return nullptr;
  }
  // Best effort: the pid only improves the message another process prints.
  std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  return std::unique_ptr<DataDirLock>(new DataDirLock(dir, fd));
}

// The lock file stays: removing it would let a process that opened it just before the removal lock
// a file nobody else can see any more.
DataDirLock::~DataDirLock() { ::close(fd_); }

}  // namespace eng
