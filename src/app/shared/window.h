// The window client (SDL2) lives in an executable of its own, warrior-window, so that the headless
// game never loads SDL's libraries; the headless warrior hands a windowed run over to it.
#pragma once
#include <functional>
#include <string>

#include "app/shared/scenario_header.h"
#include "engine/fwd.h"

namespace app {
// The window client's executable, beside warrior.
inline constexpr const char* kWindowClient = "warrior-window";

// How a window run goes.
struct WindowRun {
  int frames = -1;         // play this many frames, or until the player quits when negative
  std::string screenshot;  // the last frame's picture goes here as PNG, unless empty
  std::string record;      // the play goes here as a scenario file, unless empty (fixed steps of 1/30 s)
  ScenarioHeader start;    // the scene, seed and profile the run started from, for the recording
  std::function<void(int frame)> beforeFrame;  // called before each frame's events (tests push theirs)
  bool realTime = true;    // hold the loop to the frame rate; tests play flat out
  int width = 1280, height = 720;  // the window's size at the start
};

bool windowAvailable();
int runWindow(eng::Engine& engine, const WindowRun& run);
// In the headless executable: replaces this process with the window client beside it, given the same
// arguments. Returns only when that cannot be done, with the reason.
std::string startWindowClient(char** argv);
}  // namespace app
