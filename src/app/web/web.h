// The web page's client: the game in the page's canvas, one frame per animation frame of the browser.
#pragma once
#include "engine/engine.h"

namespace app {
// The running game, for the page's questions; null before it starts and after it ends.
eng::Engine* webEngine();
}  // namespace app
