// The edge arrow: an object whose renderer the game marks as a goal, when it lies off screen, is
// pointed at by an arrow at the screen's edge, on the line from the screen's centre toward it.
#pragma once
#include <SDL.h>

#include "app/window/world.h"
#include "engine/engine.h"

namespace app {

void drawGoalArrows(SDL_Renderer* renderer, const eng::Engine& engine, const WorldPainter& world, int width, int height);

}  // namespace app
