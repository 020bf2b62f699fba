// Builds without SDL2 play headless only.
#ifndef WARRIOR_HAS_WINDOW
#include "app/window.h"

namespace app {
bool windowAvailable() { return false; }
int runWindow(eng::Engine&, int, const std::string&) { return 0; }
}  // namespace app
#endif
