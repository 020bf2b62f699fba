// Application services that reach outside the process.
#include "engine/services.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace eng {

void Application::openUrl(const std::string& url) {
  urls_.push_back(url);
  if (headless_) return;
  // The address goes to the opener as one argument; no shell ever sees it.
  pid_t pid;
  std::string arg = url;
  char prog[] = "xdg-open";
  char* argv[] = {prog, arg.data(), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0) {
    int status;
    waitpid(pid, &status, WNOHANG);
  }
}

}  // namespace eng
