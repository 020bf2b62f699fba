// Opening web addresses: a checked address, one argument, no shell, no zombie.
#include "app/shared/open_address.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>

extern char** environ;

namespace app {

bool isWebAddress(const std::string& address) {
  std::string lower;
  for (char c : address.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t rest = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
  if (rest == 0 || rest >= address.size() || address[rest] == '/') return false;
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool openAddress(const std::string& address, eng::Log& log, const std::string& opener) {
  if (!isWebAddress(address)) {
    log.warning("not opened: '" + address + "' is not an http or https address");
    return false;
  }
  // The address starts with its scheme, so the opener can never take it for an option. It is not
  // preceded by "--": xdg-open refuses every word that starts with a dash, "--" included.
  std::string prog = opener, arg = address;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  // The opener and the browser it starts get none of the game's files (its log, the store, SDL's
  // fonts and music), whether or not whoever opened them asked for close-on-exec.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 34)
  posix_spawn_file_actions_addclosefrom_np(&files, 3);
#endif
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, prog.c_str(), &files, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) {
    log.error("cannot start " + opener + " to open " + address + ": " + std::strerror(rc));
    return false;
  }
  // The opener may run as long as the browser does; a thread of its own waits for it.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  log.info("opening " + address);
  return true;
}

}  // namespace app
