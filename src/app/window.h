// The window client (SDL2), present when the build found SDL2.
#pragma once
#include <string>

#include "engine/engine.h"

namespace app {
bool windowAvailable();
// Plays in a window until the player quits (or for `frames` frames when not negative); then writes
// the last frame's picture as PNG to `screenshot` unless it is empty.
int runWindow(eng::Engine& engine, int frames, const std::string& screenshot = "");
}  // namespace app
