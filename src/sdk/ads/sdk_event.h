// A multicast SDK event: handlers are keyed by their owner so that an owner can take its own off.
#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace sdk {

template <class... Args>
class SdkEvent {
 public:
  void add(const void* owner, std::function<void(Args...)> fn) { handlers_.emplace_back(owner, std::move(fn)); }
  void remove(const void* owner) {
    std::erase_if(handlers_, [owner](const auto& h) { return h.first == owner; });
  }
  bool empty() const { return handlers_.empty(); }
  void operator()(Args... args) const {
    auto copy = handlers_;  // a handler may add or remove handlers
    for (auto& h : copy) h.second(args...);
  }

 private:
  std::vector<std::pair<const void*, std::function<void(Args...)>>> handlers_;
};

}  // namespace sdk
