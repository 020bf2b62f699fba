// Safe reads of the per-level tables: the log line of a read outside one.
#include "game/level/tables.h"

#include "engine/log.h"
#include "engine/world.h"

namespace game {

void logTableMiss(int index, std::size_t size) {
  if (auto w = eng::World::currentOrNull())
    w->log().error("level table read outside its range: index " + std::to_string(index) + " of " + std::to_string(size));
}

}  // namespace game
