// Safe reads of the per-level tables: an index outside a table is logged and reads as empty.
#pragma once
#include <string>
#include <vector>

#include "engine/engine.h"

namespace game {

template <class T>
T tableEntry(const std::vector<T>& table, int index) {
  if (index < 0 || index >= static_cast<int>(table.size())) {
    if (auto* e = eng::Engine::currentOrNull())
      e->log().error("level table read outside its range: index " + std::to_string(index) + " of " +
                     std::to_string(table.size()));
    return T{};
  }
  return table[index];
}

}  // namespace game
