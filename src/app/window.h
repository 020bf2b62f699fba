// The window client (SDL2), present when the build found SDL2.
#pragma once
#include "engine/engine.h"

namespace app {
bool windowAvailable();
// Plays in a window until the player quits (or for `frames` frames when not negative).
int runWindow(eng::Engine& engine, int frames);
}  // namespace app
