// Delayed calls by method name and timed routines, both owned by a behaviour.
#include <algorithm>

#include "engine/engine.h"

namespace eng {

void Engine::invoke(Behaviour* b, const std::string& method, float delay) {
  if (!b) return;
  // Due times run on scaled game time, so a time scale of 0 holds back calls that have a delay. A
  // negative delay counts as 0.
  delayed_.push_back({Ref<Behaviour>(b), method, time_.time + std::max(0.0f, delay), ++seq_});
}

void Engine::cancelInvoke(Behaviour* b, const std::string& method) {
  std::erase_if(delayed_, [&](const Delayed& d) { return d.target.get() == b && d.method == method; });
}

bool Engine::isInvoking(Behaviour* b, const std::string& method) const {
  for (auto& d : delayed_)
    if (d.target.get() == b && d.method == method) return true;
  return false;
}

void Engine::runDelayed() {
  constexpr double kSlack = 1e-6;  // float frame times must not push a call a frame late
  std::vector<Delayed>& due = dueCalls_;  // kept between frames, so a frame allocates nothing
  due.clear();
  // Compacts the list in place: with waiting A, due B and waiting C, A stays put, B moves out and
  // C moves into slot 1. The address check keeps an entry from being moved onto itself.
  size_t kept = 0;
  for (Delayed& d : delayed_) {
    if (!d.target) continue;  // its behaviour is gone: dropped
    if (d.due <= time_.time + kSlack) due.push_back(std::move(d));
    else if (&delayed_[kept++] != &d) delayed_[kept - 1] = std::move(d);
  }
  delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(kept), delayed_.end());
  // std::sort may reorder equal elements, so the request number settles ties: calls due at the
  // same moment run in the order they were asked for.
  std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  // A call scheduled by one of these handlers joins delayed_, not this list, so even with no delay
  // it waits for the next frame.
  for (auto& d : due) {
    Behaviour* b = d.target.get();
    if (!b) continue;
    std::string why;
    if (!callMethod(*b, d.method, Value::none(), &why)) log_.error("delayed call '" + d.method + "': " + why);
  }
}

// Timed routines.

void Engine::startRoutine(Behaviour* owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return;
  if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    log_.warning("a timed routine cannot start on an inactive object");
    h.destroy();
    return;
  }
  RoutineSlot slot{Ref<Behaviour>(owner), h, 0, 0};
  // The first stretch runs at once, up to the first suspension; a routine that ends there never
  // enters the list.
  resumeRoutine(slot);
  if (!slot.done) routines_.push_back(slot);
}

void Engine::resumeRoutine(RoutineSlot& slot) {
  slot.handle.promise().wait = {};
  // A routine may deactivate or destroy its own object; its frame is freed only once it has suspended.
  Routine::Handle outer = running_;
  // Resuming nests when a routine starts another, so the outer handle and cancel flag are put back
  // afterwards.
  bool outerCancel = cancelRunning_;
  running_ = slot.handle;
  cancelRunning_ = false;
  slot.handle.resume();
  bool cancelled = cancelRunning_ || !slot.owner || !slot.owner->gameObject()->activeInHierarchy();
  running_ = outer;
  cancelRunning_ = outerCancel;
  if (cancelled || slot.handle.done()) {
    slot.handle.destroy();
    slot.handle = {};
    slot.done = true;
    return;
  }
  const RoutineWait& w = slot.handle.promise().wait;
  slot.minFrame = time_.frameCount + 1;
  // A wait not given in seconds is held by minFrame alone: suspended in frame 10, it can resume in
  // frame 11.
  slot.due = w.kind == RoutineWait::Kind::Seconds ? time_.time + w.seconds : -1e300;
}

void Engine::stopRoutines(Behaviour* owner) {
  for (auto& r : routines_)
    if (!r.done && r.owner.get() == owner) {
      // Destroying a coroutine while it executes is undefined behaviour, so it is only flagged
      // here and resumeRoutine destroys it once control returns.
      if (r.handle == running_) {
        cancelRunning_ = true;
        r.done = true;
        continue;
      }
      r.handle.destroy();
      r.handle = {};
      r.done = true;
    }
}

void Engine::runRoutines() {
  constexpr double kSlack = 1e-6;
  // Entries are only marked or appended during the walk, so indices hold until the erase at the
  // end.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    if (routines_[i].done) continue;
    if (!routines_[i].owner) {
      routines_[i].handle.destroy();
      routines_[i].handle = {};
      routines_[i].done = true;
      continue;
    }
    if (time_.frameCount < routines_[i].minFrame || routines_[i].due > time_.time + kSlack) continue;
    RoutineSlot slot = routines_[i];  // the routine may start others, which grows the list
    resumeRoutine(slot);
    // A routine that stopped itself left its entry done but still holding the destroyed handle;
    // copying the finished slot clears it.
    if (!routines_[i].done || slot.done) routines_[i] = slot;
  }
  std::erase_if(routines_, [](const RoutineSlot& r) { return r.done; });
}

}  // namespace eng
