// The window client's main loop, one frame at a time: a desktop run loops over frame() itself, the
// browser calls it once per animation frame and gets control back in between.
#pragma once
#include <memory>

#include "app/shared/window.h"

namespace app {

class WindowLoop {
 public:
  WindowLoop(eng::Engine& engine, const WindowRun& run);
  ~WindowLoop();
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  // Whether the window (and a recording, when asked for) opened; the log says why not.
  bool ok() const;
  // One frame: events, the game's step, sound, drawing. False once the loop should end (the window
  // was closed, the game quit or the frames asked for were played); then call finish().
  bool frame();
  // Seconds left of this frame's share of the frame rate, which a desktop loop sleeps away.
  double spareTime() const;
  // Ends the run: closes the recording, writes the screenshot. The exit code of the run.
  int finish();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace app
