// Mounting, riding and dismounting; the rider sits on the horse, the horse carries the rider.
#include "kits/horse/horse.h"

#include <functional>

#include "engine/physics.h"
#include "engine/renderer.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "kits/character/character_controller.h"
#include "kits/character/control_reports.h"
#include "kits/character/health.h"
#include "kits/character/motion.h"
#include "kits/character/player_actions.h"
#include "kits/character/targeting.h"
#include "kits/character/volumes.h"
#include "kits/character/yaw.h"

namespace kits {


const std::vector<eng::Ref<Horse>>& HorseRider::horses() const {
  eng::World e = world();
  if (horsesAt_ == e.contentVersion()) return horses_;
  horsesAt_ = e.contentVersion();
  horses_.clear();
  std::function<void(eng::GameObject&)> walk = [&](eng::GameObject& o) {
    if (!o.activeSelf()) return;
    if (auto* h = o.getComponent<Horse>()) horses_.emplace_back(h);
    for (auto& c : o.children()) walk(*c);
  };
  for (eng::Scene* s : e.scenes())
    for (auto& r : s->roots()) walk(*r);
  return horses_;
}

Horse* HorseRider::horseInReach() const {
  if (horse_) return nullptr;
  if (auto* h = getComponent<Health>(); h && h->isDead()) return nullptr;
  const eng::GameObject* self = gameObject();
  Horse* best = nullptr;
  float bestDist = 0;
  for (const eng::Ref<Horse>& ref : horses()) {
    Horse* h = ref.get();
    if (!h || !h->isActiveAndEnabled() || h->rider_) continue;
    float d = distance(flat(h->gameObject()->worldPosition()), flat(self->worldPosition()));
    if (d <= h->mountDistance && (!best || d < bestDist)) {
      best = h;
      bestDist = d;
    }
  }
  return best;
}

void HorseRider::Mount() {
  if (horse_) return;
  if (auto* h = getComponent<Health>(); h && h->isDead()) return;
  eng::GameObject* self = gameObject();
  Horse* best = horseInReach();
  if (!best) {
    log().info(self->path() + ": no free horse near enough to mount");
    return;
  }
  horse_ = best;
  best->rider_ = self;
  auto* cc = getComponent<CharacterController>();
  // A rider who was swimming or climbing leaves that state: the horse carries him now.
  bool wasInAction = cc && (cc->swimming || cc->climbing);
  if (cc) cc->swimming = cc->climbing = false;
  setRiding(true);
  sit();
  if (cc && cc->playerControlled)
    report(engine(), "mounted", [wasInAction](ControlReports& r) {
      if (wasInAction) r.WeaponAfterAction();
      r.ShowHorseControls();
    });
}

void HorseRider::Dismount() {
  Horse* h = horse_.get();
  if (!h) return;
  eng::GameObject* self = gameObject();
  eng::GameObject* ho = h->gameObject();
  std::optional<eng::Vec3> spot = landing(*ho);
  if (!spot) {
    auto* hp = getComponent<Health>();
    if (!hp || !hp->isDead()) {
      log().info(self->path() + ": no dry, free ground beside the horse to step down on");
      return;
    }
    // A fallen rider comes off wherever he is.
    spot = flat(ho->worldPosition() + turnByYaw({dismountSide, 0, 0}, ho->worldRotation().y)) +
           eng::Vec3{0, ho->worldPosition().y, 0};
  }
  h->rider_.reset();
  horse_.reset();
  self->setWorldPosition(*spot);
  stepOff();
}

std::optional<eng::Vec3> HorseRider::landing(const eng::GameObject& horse) const {
  const eng::GameObject* self = gameObject();
  std::vector<eng::Shape> own;
  for (auto& c : self->components())
    if (auto* col = c->collider(); col && !col->isTrigger && col->isActiveAndEnabled()) own.push_back(col->worldShape());
  eng::Vec3 ground = flat(horse.worldPosition()) + eng::Vec3{0, horse.worldPosition().y, 0};
  auto ownedHere = [&](const eng::Collider& c) { return within(c.gameObject(), self) || within(c.gameObject(), &horse); };
  // Characters and horses stand aside; what stands still in the level does not.
  auto body = [&](const eng::Collider& c) { return ownedHere(c) || bodyOf(c)->getComponent<Health>() || isHorse(c); };
  auto free = [&](const eng::Vec3& at) {
    // Nothing solid between the saddle and the spot: the rider never steps through a wall.
    eng::Vec3 up{0, kChestHeight, 0};
    if (eng::castSegment(engine(), ground + up, at + up, eng::Triggers::Ignore, body)) return false;
    for (eng::Shape s : own) {
      s.center += at - self->worldPosition();
      for (eng::Collider* c : eng::overlapShape(engine(), s, eng::Triggers::Include)) {
        if (ownedHere(*c)) continue;
        if (!c->isTrigger || c->getComponent<SwimVolume>()) return false;
      }
    }
    return true;
  };
  // The horse's right side first, then its left, then round toward its head and tail, then the
  // same further out: the nearest free spot wins.
  static const float kTurns[] = {0, 180, 22.5f, -22.5f, 157.5f, -157.5f, 45, -45, 135, -135, 67.5f, -67.5f,
                                 112.5f, -112.5f, 90, -90};
  float yaw = horse.worldRotation().y;
  for (float radius = dismountSide; radius <= dismountSide + 6.01f; radius += 0.75f)
    for (float turn : kTurns) {
      eng::Vec3 at = ground + turnByYaw({radius, 0, 0}, yaw + turn);
      if (free(at)) return at;
    }
  return std::nullopt;
}

void HorseRider::setRiding(bool on) {
  riding_ = on;
  if (auto* cc = getComponent<CharacterController>()) {
    cc->riding = on;
    cc->setEnabled(!on);  // while riding the horse moves; the rider sits on it
  }
}

void HorseRider::stepOff() {
  setRiding(false);
  auto* cc = getComponent<CharacterController>();
  if (cc && cc->playerControlled) report(engine(), "dismounted", [](ControlReports& r) { r.ShowTPSControls(); });
}

void HorseRider::onDisable() {
  // A rider that goes away frees its horse, and comes back on foot.
  if (Horse* h = horse_.get()) h->rider_.reset();
  horse_.reset();
  setRiding(false);
}

void HorseRider::sit() {
  eng::GameObject* ho = horse_->gameObject();
  gameObject()->setWorldPosition(ho->worldPosition() + eng::Vec3{0, horse_->seatHeight, 0});
  setYaw(*gameObject(), ho->worldRotation().y);
  // In the saddle the rider's controller rests, so the pose is the kit's to set: a swing or a shot
  // shows (and sounds) while it lasts, then the rider sits again.
  if (auto* r = getComponent<eng::Renderer>()) {
    auto* cc = getComponent<CharacterController>();
    r->animationState = cc && !cc->action().empty() ? cc->action() : "ride";
  }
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
      moveBody(*ho, want * (h->speed * time().deltaTime), gameObject(), cc->roundCorners);
      setYaw(*ho, yawOf(want));
    }
  }
  sit();
}

void MountButtonReach::onLateUpdate() {
  // Asked every frame while the button shows, so what it needs is looked up once and kept.
  if (!button_) button_ = getComponent<eng::Button>();
  eng::Button* button = button_.get();
  if (!button) return;
  if (!rider_ || !rider_->isActiveAndEnabled()) {
    eng::GameObject* player = findPlayer(engine());
    rider_ = player ? player->getComponent<HorseRider>() : nullptr;
  }
  HorseRider* rider = rider_.get();
  button->interactable = rider && rider->horseInReach();
}

}  // namespace kits
