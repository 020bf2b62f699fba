// Exclusive lock of a data folder through flock on "data.lock" inside it.
#include "engine/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

bool syncFolder(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

std::unique_ptr<DataDirLock> DataDirLock::acquire(const std::filesystem::path& dir,
                                                  std::string& error) {
  // The profile is the player's own: the folder is made private to its user. A folder that is
  // already there keeps the permissions its owner gave it.
  std::error_code ec;
  std::filesystem::path folder = dir.has_filename() ? dir : dir.parent_path();  // "data/" is "data"
  const std::filesystem::path parent = folder.has_parent_path() ? folder.parent_path() : std::filesystem::path(".");
  std::filesystem::create_directories(parent, ec);
  int made = ec ? 0 : ::mkdir(folder.c_str(), 0700) == 0 ? 0 : errno;
  if (!ec && made == 0) {
    // The new entry must survive a power cut along with what is written inside it.
    syncFolder(parent);
  } else if (ec || made != EEXIST || !std::filesystem::is_directory(folder, ec)) {
    error = "cannot create data folder " + quoted(dir) + ": " + (ec ? ec.message() : std::strerror(made));
    return nullptr;
  }
  const std::filesystem::path lockFile = dir / "data.lock";
  // Never through a link: one planted here would have the pid written over whatever it points at.
  int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    const char* why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
    error = "cannot open lock file in data folder " + quoted(dir) + ": " + why;
    return nullptr;
  }
  // Nor a second name of another file (a hard link planted here), nor anything but a file: the pid
  // written below would land in it.
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
    error = "cannot use lock file in data folder " + quoted(dir) + ": " +
            (S_ISREG(st.st_mode) ? "it is also another file's name (a hard link)" : "it is not a regular file");
    ::close(fd);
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
