// A typed multicast event, as the game's static events and the SDKs' callbacks use. Handlers are
// keyed by their owner, so that an owner (a component being deactivated, say) can take its own off.
#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class Event {
 public:
  void add(const void* owner, std::function<void(Args...)> fn) { handlers_.emplace_back(owner, std::move(fn)); }
  void remove(const void* owner) {
    std::erase_if(handlers_, [owner](const auto& h) { return h.first == owner; });
  }
  bool empty() const { return handlers_.empty(); }
  void clear() { handlers_.clear(); }
  void operator()(Args... args) const {
    auto copy = handlers_;  // a handler may add or remove handlers
    for (auto& h : copy) h.second(args...);
  }

 private:
  std::vector<std::pair<const void*, std::function<void(Args...)>>> handlers_;
};

}  // namespace eng
