// Kills a writer of the profile store N times, at random points of its writes, and reports how many
// writes had returned, how many of those the store lost, and how many times the store came back
// damaged. Usage: tool_kill_writer [KILLS=1000] [FOLDER]
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "engine/prefs_store.h"

namespace fs = std::filesystem;

namespace {

std::string key(int i) { return "write." + std::to_string(i); }
// Spans more than one page now and then, so that a kill can land inside a write of several pages.
std::string value(int round, int i) { return std::to_string(round) + ":" + std::to_string(i) + std::string(i % 7 == 0 ? 3000 : 40, 'v'); }

}  // namespace

int main(int argc, char** argv) {
  int kills = argc > 1 ? std::atoi(argv[1]) : 1000;
  fs::path dir;
  if (argc > 2) {
    dir = argv[2];
    fs::create_directories(dir);
  } else {
    std::string tmpl = (fs::temp_directory_path() / "kill-writer-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return 2;
    dir = tmpl;
  }
  const fs::path file = dir / "prefs.db";
  std::mt19937 rng(12345);
  long long returned = 0, lost = 0;
  int damaged = 0, errors = 0;
  auto start = std::chrono::steady_clock::now();

  for (int round = 0; round < kills; ++round) {
    int fds[2];
    if (::pipe(fds) != 0) return 2;
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      eng::Log log;
      eng::PrefsStore store(file, log);
      for (int i = 0;; ++i) {
        store.setString(key(i), value(round, i));
        if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(3);
      }
    }
    ::close(fds[1]);
    // Killed while opening the store now and then, else after a random number of writes.
    int target = std::uniform_int_distribution<int>(-20, 200)(rng);
    int last = -1;
    if (target < 0) {
      ::usleep(static_cast<useconds_t>(-target * 100));
      ::kill(pid, SIGKILL);
    }
    for (;;) {
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, 30000) <= 0) break;
      int i;
      if (::read(fds[0], &i, sizeof i) != sizeof i) break;
      last = i;
      if (last >= target) ::kill(pid, SIGKILL);
    }
    ::close(fds[0]);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    returned += last + 1;

    eng::Log log;
    eng::PrefsStore store(file, log);
    for (const auto& line : log.lines())
      if (line.starts_with("[error]")) {
        ++errors;
        if (line.find("moved it to") != std::string::npos) ++damaged;
      }
    for (int i = 0; i <= last; ++i)
      if (store.getString(key(i)) != value(round, i)) ++lost;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("kills %d, returned writes %lld, lost writes %lld, damaged stores %d, error lines %d, %.1f s\n", kills,
              returned, lost, damaged, errors, seconds);
  if (argc <= 2) fs::remove_all(dir);
  return lost == 0 && damaged == 0 ? 0 : 1;
}
