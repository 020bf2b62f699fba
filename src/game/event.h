// A multicast callback with no arguments, as the game's static events use. Handlers are added and
// removed by their owner, so a component can take its handler off when it is deactivated.
#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace game {

class Multicast {
 public:
  void add(const void* owner, std::function<void()> fn) { handlers_.emplace_back(owner, std::move(fn)); }
  void remove(const void* owner) {
    std::erase_if(handlers_, [owner](const auto& h) { return h.first == owner; });
  }
  bool empty() const { return handlers_.empty(); }
  void clear() { handlers_.clear(); }
  void operator()() const {
    auto copy = handlers_;  // a handler may add or remove handlers
    for (auto& h : copy) h.second();
  }

 private:
  std::vector<std::pair<const void*, std::function<void()>>> handlers_;
};

}  // namespace game
