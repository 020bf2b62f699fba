// What both modes of tool_kill_writer share: a forked writer reports each ended frame through a
// pipe (or that it stopped inside one), and the tool kills it once it has passed a target frame,
// at once when the target is negative, or where it stopped.
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kill_child {

constexpr int kStopped = -2;

// In the writer: frame f has ended.
inline void frameEnded(int fd, int f) {
  if (::write(fd, &f, sizeof f) != sizeof f) ::_exit(3);
}
// In the writer: stop here and wait for the kill.
[[noreturn]] inline void stopHere(int fd) {
  int stopped = kStopped;
  if (::write(fd, &stopped, sizeof stopped) != sizeof stopped) ::_exit(3);
  for (;;) ::pause();
}

struct Outcome {
  int last = -1;         // the last frame the writer said had ended
  bool stopped = false;  // it stopped inside a frame and was killed there
};

// In the tool: kills the writer (reading its reports from fd) and reaps it. Without `waitForStop`,
// it dies after frame `target`, or `-target * usPerStep` microseconds after starting when negative.
inline Outcome killWriter(pid_t pid, int fd, bool waitForStop, int target, int usPerStep) {
  if (!waitForStop && target < 0) {
    ::usleep(static_cast<useconds_t>(-target * usPerStep));
    ::kill(pid, SIGKILL);
  }
  Outcome out;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 30000) <= 0) break;
    int f;
    if (::read(fd, &f, sizeof f) != sizeof f) break;
    if (f == kStopped) {
      out.stopped = true;
      ::kill(pid, SIGKILL);
      continue;
    }
    out.last = f;
    if (!waitForStop && out.last >= target) ::kill(pid, SIGKILL);
  }
  ::close(fd);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return out;
}

}  // namespace kill_child
