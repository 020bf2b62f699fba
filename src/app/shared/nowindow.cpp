// The headless executable has no window of its own: a run that asks for one becomes the window
// client beside it (an exec, not a library opened here: one process keeps one copy of the game).
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/shared/window.h"

namespace app {

bool windowAvailable() { return false; }
int runWindow(eng::Engine&, const WindowRun&) { return 0; }

std::string startWindowClient(char** argv) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv[0], ec);
  std::string client = (self.parent_path() / kWindowClient).string();
  std::vector<char*> args{client.data()};
  for (char** a = argv + 1; *a; ++a) args.push_back(*a);
  args.push_back(nullptr);
  execv(client.c_str(), args.data());
  return "the window client " + client + " cannot start: " + std::strerror(errno);
}

}  // namespace app
