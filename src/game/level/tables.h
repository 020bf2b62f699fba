// Safe reads of the per-level tables: an index outside a table is logged and reads as empty.
#pragma once
#include <string>
#include <vector>

#include <cstddef>

namespace game {

// Logs a read outside a table of `size` entries, in the current engine's log.
void logTableMiss(int index, std::size_t size);

template <class T>
T tableEntry(const std::vector<T>& table, int index) {
  if (index < 0 || index >= static_cast<int>(table.size())) {
    logTableMiss(index, table.size());
    return T{};
  }
  return table[index];
}

}  // namespace game
