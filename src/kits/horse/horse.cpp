// Mounting, riding and dismounting; the rider sits on the horse, the horse carries the rider.
#include "kits/horse/horse.h"

#include <functional>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "kits/character/character_controller.h"
#include "kits/character/control_reports.h"
#include "kits/character/health.h"
#include "kits/character/motion.h"
#include "kits/character/yaw.h"

namespace kits {

namespace {
// Every horse of the loaded scenes, active ones only.
std::vector<Horse*> activeHorses(eng::Engine& engine) {
  std::vector<Horse*> out;
  std::function<void(eng::GameObject&)> walk = [&](eng::GameObject& o) {
    if (!o.activeSelf()) return;
    if (auto* h = o.getComponent<Horse>(); h && h->isActiveAndEnabled()) out.push_back(h);
    for (auto& c : o.children()) walk(*c);
  };
  for (eng::Scene* s : engine.scenes())
    for (auto& r : s->roots()) walk(*r);
  return out;
}
}  // namespace

void HorseRider::Mount() {
  if (horse_) return;
  if (auto* h = getComponent<Health>(); h && h->isDead()) return;
  eng::GameObject* self = gameObject();
  Horse* best = nullptr;
  float bestDist = 0;
  for (Horse* h : activeHorses(engine())) {
    if (h->rider_) continue;
    float d = distance(flat(h->gameObject()->worldPosition()), flat(self->worldPosition()));
    if (d <= h->mountDistance && (!best || d < bestDist)) {
      best = h;
      bestDist = d;
    }
  }
  if (!best) {
    log().info(self->path() + ": no free horse near enough to mount");
    return;
  }
  horse_ = best;
  riding_ = true;
  best->rider_ = self;
  auto* cc = getComponent<CharacterController>();
  if (cc) cc->setEnabled(false);  // the horse moves now; the rider sits on it
  sit();
  if (cc && cc->playerControlled) report(engine(), "mounted", [](ControlReports& r) { r.ShowHorseControls(); });
}

void HorseRider::Dismount() {
  Horse* h = horse_.get();
  if (!h) return;
  eng::GameObject* self = gameObject();
  eng::GameObject* ho = h->gameObject();
  h->rider_.reset();
  horse_.reset();
  eng::Vec3 side = turnByYaw({dismountSide, 0, 0}, ho->worldRotation().y);
  self->setWorldPosition(flat(ho->worldPosition() + side) + eng::Vec3{0, ho->worldPosition().y, 0});
  stepOff();
}

void HorseRider::stepOff() {
  riding_ = false;
  auto* cc = getComponent<CharacterController>();
  if (cc) cc->setEnabled(true);
  if (cc && cc->playerControlled) report(engine(), "dismounted", [](ControlReports& r) { r.ShowTPSControls(); });
}

void HorseRider::onDisable() {
  // A rider that goes away frees its horse, and comes back on foot.
  if (Horse* h = horse_.get()) h->rider_.reset();
  horse_.reset();
  riding_ = false;
  if (auto* cc = getComponent<CharacterController>()) cc->setEnabled(true);
}

void HorseRider::sit() {
  eng::GameObject* ho = horse_->gameObject();
  gameObject()->setWorldPosition(ho->worldPosition() + eng::Vec3{0, horse_->seatHeight, 0});
  gameObject()->transform.localRotation.y = ho->worldRotation().y;
  // In the saddle the rider's controller rests, so the pose is the kit's to set.
  if (auto* r = getComponent<eng::Renderer>()) r->animationState = "ride";
}

void HorseRider::onUpdate() {
  Horse* h = horse_.get();
  if (!h) {
    // The horse was destroyed under the rider: back on foot where the rider is.
    if (riding_) stepOff();
    return;
  }
  if (auto* hp = getComponent<Health>(); hp && hp->isDead()) {
    Dismount();
    return;
  }
  auto* cc = getComponent<CharacterController>();
  if (cc && cc->playerControlled) {
    const eng::Input& in = input();
    eng::Vec3 want{in.axisX, 0, in.axisY};
    if (eng::GameObject* view = cc->cameraView.get()) want = turnByYaw(want, view->worldRotation().y);
    if (want.length() > 1) want = want.normalized();
    eng::GameObject* ho = h->gameObject();
    if (want.length() > 0.01f) {
      moveBody(*ho, want * (h->speed * time().deltaTime), gameObject());
      ho->transform.localRotation.y = yawOf(want);
    }
  }
  sit();
}

}  // namespace kits
