// The window client (SDL2) lives in an executable of its own, warrior-window, so that the headless
// game never loads SDL's libraries; the headless warrior hands a windowed run over to it.
#pragma once
#include <string>

#include "engine/engine.h"

namespace app {
// The window client's executable, beside warrior.
inline constexpr const char* kWindowClient = "warrior-window";

bool windowAvailable();
// Plays in a window until the player quits (or for `frames` frames when not negative); then writes
// the last frame's picture as PNG to `screenshot` unless it is empty.
int runWindow(eng::Engine& engine, int frames, const std::string& screenshot = "");
// In the headless executable: replaces this process with the window client beside it, given the same
// arguments. Returns only when that cannot be done, with the reason.
std::string startWindowClient(char** argv);
}  // namespace app
