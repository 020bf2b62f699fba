// The simulated ad inventory and its video panel.
#include "engine/log.h"
#include "engine/services.h"
#include "engine/world.h"
#include "sdk/ads/ad_inventory.h"

#include <cmath>

namespace sdk {

// Simulates ad networks: load requests are answered from a fill state kept per network, and one
// video at a time plays as a timed panel. Load answers and the opened callback go through a queue
// that onUpdate empties before it advances the video, so they never run inside the call that asked
// for them. The stored ended callback doubles as the playing flag, and finish clears it whether
// the time runs out or the panel is closed.
const char* networkName(Network n) {
  switch (n) {
    case Network::A: return "A";
    case Network::B: return "B";
    case Network::C: return "C";
    case Network::D: return "D";
  }
  return "?";
}

AdInventory& AdInventory::of(eng::World world) { return world.service<AdInventory>(kObjectName); }

void AdInventory::onCreate() { buildPanel(); }

// A full-screen panel the window client draws like any other UI: a title, a countdown and a close
// control. It stays hidden while no video plays.
void AdInventory::buildPanel() {
  eng::World e = world();
  eng::GameObject* panel = e.createObject("VideoPanel", gameObject());
  panel->rect = {true, 0, 0, 1280, 720};
  auto* back = panel->addComponent<eng::Image>();
  back->color = {0, 0, 0, 0.92f};
  eng::GameObject* title = e.createObject("Title", panel);
  title->rect = {true, 240, 200, 800, 80};
  title_ = title->addComponent<eng::Text>();
  title_->fontSize = 36;
  eng::GameObject* count = e.createObject("Countdown", panel);
  count->rect = {true, 540, 320, 200, 80};
  countdown_ = count->addComponent<eng::Text>();
  countdown_->fontSize = 48;
  eng::GameObject* close = e.createObject("Close", panel);
  close->rect = {true, 1140, 20, 120, 60};
  close->addComponent<eng::Image>()->color = {0.3f, 0.3f, 0.3f, 1};
  auto* button = close->addComponent<eng::Button>();
  button->onClick.addListener([this] { closeVideo(); });
  eng::GameObject* label = e.createObject("Label", close);
  label->rect = {true, 0, 0, 120, 60};
  label->addComponent<eng::Text>()->text = "Close";
  panel->setActive(false);
  panel_ = panel;
}

bool AdInventory::placementReady(const std::string& placement) const {
  if (fill_.at(Network::B) != AdFill::Loaded) return false;
  auto it = placementReady_.find(placement);
  // A placement that was never set counts as ready.
  return it == placementReady_.end() || it->second;
}

void AdInventory::setFill(Network n, AdFill f) {
  fill_[n] = f;
  if (f != AdFill::Empty) answerWaiting(n);
}

void AdInventory::requestLoad(Network n, std::function<void(bool)> answer) {
  AdFill f = fill_.at(n);
  if (f == AdFill::Empty) {
    waiting_[n].push_back(std::move(answer));
    return;
  }
  bool loaded = f == AdFill::Loaded;
  // The outcome is fixed here, so a setFill before the next hook does not change an answer already
  // on its way.
  post([answer = std::move(answer), loaded] { answer(loaded); });
}

void AdInventory::answerWaiting(Network n) {
  auto waiting = std::move(waiting_[n]);
  waiting_[n].clear();
  bool loaded = fill_.at(n) == AdFill::Loaded;
  for (auto& answer : waiting) post([answer = std::move(answer), loaded] { answer(loaded); });
}

void AdInventory::play(Network n, std::function<void()> opened, std::function<void(VideoEnd)> ended) {
  // The preset end is used up by this call even if another video is playing and this one fails for
  // that reason.
  VideoEnd end = nextEnd_;
  nextEnd_ = VideoEnd::Finished;
  if (playing()) {
    log().warning(std::string("network ") + networkName(n) + ": a video is already showing");
    end = VideoEnd::Failed;
  }
  if (end == VideoEnd::Failed) {
    post([ended = std::move(ended)] { ended(VideoEnd::Failed); });
    return;
  }
  ended_ = std::move(ended);
  playingEnd_ = end;
  played_ = 0;
  title_->text = std::string("Rewarded video (network ") + networkName(n) + ")";
  countdown_->text = std::to_string(static_cast<int>(std::ceil(length_)));
  panel_->setActive(true);
  post(std::move(opened));
}

void AdInventory::closeVideo() {
  if (playing()) finish(VideoEnd::Skipped);
}

void AdInventory::finish(VideoEnd end) {
  if (panel_) panel_->setActive(false);
  // The callback is taken out and ended_ emptied before the call, so playing() is already false
  // inside it and it can start the next video without that one being wiped afterwards.
  auto ended = std::move(ended_);
  ended_ = nullptr;
  ended(end);
}

void AdInventory::onUpdate() {
  // Taking the queue out first lets a callback post more work without changing the list being
  // looped over; that work waits for the next hook.
  auto due = std::move(queue_);
  queue_.clear();
  for (auto& fn : due) fn();
  if (!playing()) return;
  // Real time: videos play on behind a paused or nearly frozen game.
  played_ += time().unscaledDeltaTime;
  float left = length_ - played_;
  if (left <= 1e-4f) {
    finish(playingEnd_);
    return;
  }
  // The small subtraction keeps rounding noise from showing a second too many: 2.00005 left shows
  // 2, while 2.5 shows 3.
  countdown_->text = std::to_string(static_cast<int>(std::ceil(left - 1e-4f)));
}

// Searches the scenes depth first and stops at the first object whose call reports success. A call
// that returns false ends the search of that object, children included, and goes on with the next
// one; an object with the right name but no fitting component is searched through like any other.
void AdInventory::sendNetworkDEvent(const std::string& text) {
  eng::World e = world();
  std::function<bool(eng::GameObject&)> deliver = [&](eng::GameObject& o) {
    if (!o.activeSelf() || o.destroyed()) return false;
    if (o.name == d_.receiver)
      for (auto& c : o.components())
        if (c->typeInfo() && c->typeInfo()->method("onNetworkDEventReceived", eng::ArgKind::Text) &&
            c->isActiveAndEnabled())
          return e.callMethod(*c, "onNetworkDEventReceived", eng::Value::ofText(text));
    // The index loop rereads the size on each pass, so it holds no iterator that a called method
    // could invalidate by adding objects.
    for (size_t i = 0; i < o.children().size(); ++i)
      if (deliver(*o.children()[i])) return true;
    return false;
  };
  if (!d_.receiver.empty())
    for (eng::Scene* s : e.scenes())
      for (size_t i = 0; i < s->roots().size(); ++i)
        if (deliver(*s->roots()[i])) return;
  e.log().warning("network D: no receiver named '" + d_.receiver + "' for the event " + text);
}

}  // namespace sdk
