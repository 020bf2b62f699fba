// The games-services object: leaderboards and achievements are not connected, so it holds nothing.
#pragma once
#include "engine/object.h"

namespace game {

// The first scene instantiates a template that carries it; it has no fields and no operations.
class PlayServices : public eng::Behaviour {};

}  // namespace game
