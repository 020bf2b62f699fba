// Safe reads of the per-level tables: the log line of a read outside one.
#include "game/level/tables.h"

#include "engine/engine.h"

namespace game {

void logTableMiss(int index, std::size_t size) {
  if (auto* e = eng::Engine::currentOrNull())
    e->log().error("level table read outside its range: index " + std::to_string(index) + " of " + std::to_string(size));
}

}  // namespace game
