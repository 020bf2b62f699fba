// Blows sweep what stands in front within reach; shots fly as arrows; the shooter reports its
// aiming control.
#include "kits/character/combat.h"

#include <algorithm>
#include <cmath>

#include "engine/physics.h"
#include "engine/renderer.h"
#include "engine/world.h"
#include "kits/character/character_controller.h"
#include "kits/character/control_reports.h"
#include "kits/character/health.h"
#include "kits/character/item_manager.h"
#include "kits/character/targeting.h"
#include "kits/character/yaw.h"

namespace kits {

namespace {
bool selfDead(const eng::Component& c) {
  auto* h = c.getComponent<Health>();
  return h && h->isDead();
}
// Areas are searched from 0 upwards, so the lowest one holding a ranged item wins. Null covers
// both a missing manager and no ranged item, and callers take it to mean there is nothing to shoot
// with.
const ItemData* rangedItem(const ItemManager* items) {
  if (!items) return nullptr;
  for (int a = 0; a < ItemManager::kAreas; ++a)
    if (const ItemData* it = items->equippedItem(a); it && it->ranged) return it;
  return nullptr;
}
// An object without Health counts as living: it can be struck and can stop an arrow, though hurt()
// then changes nothing on it.
bool livingTarget(const eng::GameObject& o, const std::vector<std::string>& tags) {
  if (std::find(tags.begin(), tags.end(), o.tag()) == tags.end() || !o.activeInHierarchy()) return false;
  auto* h = o.getComponent<Health>();
  return !h || !h->isDead();
}
void hurt(eng::GameObject& target, float amount, eng::GameObject* attacker) {
  if (auto* h = target.getComponent<Health>()) {
    // Recorded before the damage because TakeDamage can run the death listeners before it returns,
    // and they may want to know who struck.
    h->lastAttacker = attacker;
    h->TakeDamage(amount);
    if (auto* cc = target.getComponent<CharacterController>(); cc && !h->isDead()) cc->act("hit", 0.25f);
  }
}
}  // namespace

// A ranged item in area 0 counts as bare hands here. reach() follows the same rule, so a blow's
// damage and reach come from the same weapon.
float MeleeCombat::damage() const {
  auto* items = getComponent<ItemManager>();
  const ItemData* w = items ? items->equippedItem(0) : nullptr;
  return w && !w->ranged ? w->damage : unarmedDamage;
}

float MeleeCombat::reach() const {
  auto* items = getComponent<ItemManager>();
  const ItemData* w = items ? items->equippedItem(0) : nullptr;
  return w && !w->ranged ? w->reach : unarmedReach;
}

namespace {
// What a blow's sphere overlaps, kept between calls: the engine runs on one thread, and nothing
// the loops over it call asks for it again.
std::vector<eng::Collider*>& inSphere(const eng::Engine& engine, const eng::Vec3& at, float radius) {
  static std::vector<eng::Collider*> found;
  eng::overlapShape(engine, eng::Shape::ofSphere(at, radius), found);
  return found;
}
}  // namespace

// Uses the same sphere as strike() but leaves out tags, walls, arc and cooldown. A true result
// means only that the body is near enough; strike() still decides whether it is hurt.
bool MeleeCombat::reaches(const eng::GameObject& target) const {
  eng::Vec3 chest = gameObject()->worldPosition() + eng::Vec3{0, kChestHeight, 0};
  for (eng::Collider* c : inSphere(engine(), chest, reach()))
    if (bodyOf(*c) == &target) return true;
  return false;
}

void MeleeCombat::Attack() { strike(1); }
void MeleeCombat::StrongAttack() { strike(strongMultiplier); }

void MeleeCombat::strike(float multiplier) {
  // With the bow in hand the combat buttons shoot.
  if (auto* shooter = getComponent<Shooter>(); shooter && rangedItem(getComponent<ItemManager>())) {
    // The multiplier is dropped, so a strong attack looses an ordinary arrow. Shoot() keeps its
    // own cooldown, and the melee one is left untouched.
    shooter->Shoot();
    return;
  }
  double now = time().time;
  if (selfDead(*this) || now < readyAt_) return;
  // A blow that meets nobody still costs the cooldown: struck at 10.0 with 0.5, the next is
  // accepted from 10.5.
  readyAt_ = now + cooldown;
  eng::GameObject* self = gameObject();
  eng::Vec3 chest = self->worldPosition() + eng::Vec3{0, kChestHeight, 0};
  std::vector<eng::GameObject*> inReach = std::move(inReach_), struck = std::move(struck_);
  // The lists still hold the previous blow's pointers, whose objects may be gone by now; only
  // their storage is reused.
  inReach.clear();
  struck.clear();
  for (eng::Collider* c : inSphere(engine(), chest, reach())) {
    eng::GameObject* o = bodyOf(*c);
    if (within(o, self) || !livingTarget(*o, targetTags)) continue;
    // A body with several colliders turns up several times in the sphere; listing it once keeps
    // one blow from hurting it twice.
    if (std::find(inReach.begin(), inReach.end(), o) != inReach.end() || !clearLine(*self, *o)) continue;
    inReach.push_back(o);
  }
  // Angles are compared as cosines of half the arc. With 120 the limit is cos 60 = 0.5: a target
  // 45 degrees aside gives 0.71 and is hit, one at 75 gives 0.26 and is not. An arc of 360 gives
  // -1, which takes in everybody.
  float cosHalf = std::cos(std::clamp(arc, 0.0f, 360.0f) * 0.5f * 3.14159265f / 180.0f);
  auto inArc = [&](const eng::GameObject& o) {
    eng::Vec3 d = flat(o.worldPosition() - self->worldPosition());
    // Bodies pressed together count as in front.
    return d.length() <= 0.05f || dot(flat(self->forward()).normalized(), d.normalized()) >= cosHalf - 1e-5f;
  };
  // A blow with nobody in front turns to the nearest target in reach, as a thumb on a touch screen
  // cannot aim a swing.
  if (turnToTarget && !inReach.empty() && std::none_of(inReach.begin(), inReach.end(), [&](auto* o) { return inArc(*o); })) {
    auto nearest = *std::min_element(inReach.begin(), inReach.end(), [&](auto* a, auto* b) {
      return distance(a->worldPosition(), self->worldPosition()) < distance(b->worldPosition(), self->worldPosition());
    });
    // inArc reads the facing afresh at each call, so the turn must come before the pass below,
    // which then finds this target straight ahead.
    setYaw(*self, yawOf(flat(nearest->worldPosition() - self->worldPosition())));
  }
  for (eng::GameObject* o : inReach)
    if (inArc(*o)) struck.push_back(o);
  if (auto* cc = getComponent<CharacterController>()) cc->act("attack");
  // Damage waits until the choice is complete, since death listeners run inside hurt() and could
  // move bodies or reuse the shared sphere list.
  for (eng::GameObject* o : struck) hurt(*o, damage() * multiplier, self);
  inReach_ = std::move(inReach);
  struck_ = std::move(struck);
}

void Shooter::Shoot() {
  double now = time().time;
  const ItemData* bow = rangedItem(getComponent<ItemManager>());
  if (!bow || selfDead(*this) || now < readyAt_) return;
  readyAt_ = now + cooldown;
  eng::GameObject* self = gameObject();
  // The bow's reach limits the search and later becomes the arrow's range, so both follow the same
  // item.
  eng::GameObject* t = nearestTarget(*self, {targetTags, bow->reach, closeRange, alwaysAim ? 360 : fieldOfView});
  eng::Vec3 dir = t ? flat(t->worldPosition() - self->worldPosition()) : eng::Vec3{};
  // Without a target, or with one directly above or below, there is no level direction to turn to,
  // so the current facing serves.
  if (dir.length() < 1e-4f) dir = flat(self->forward());
  dir = dir.normalized();
  setYaw(*self, yawOf(dir));
  if (auto* cc = getComponent<CharacterController>()) cc->act("shoot");
  eng::Vec3 from = self->worldPosition() + eng::Vec3{0, kChestHeight, 0};
  // The shooter turns by the level direction only, while the arrow also climbs or dips: a chest 1
  // m higher and 10 m away makes it rise 1 m in 10.
  eng::Vec3 flight = dir;
  if (t) {
    eng::Vec3 to = t->worldPosition() + eng::Vec3{0, kChestHeight, 0} - from;
    if (to.length() > 1e-4f) flight = to.normalized();
  }
  eng::GameObject* a = world().createObject("Arrow");
  a->setWorldPosition(from);
  a->setLocalRotation({0, yawOf(dir), 0});
  auto* arrow = a->addComponent<Arrow>();
  arrow->direction = flight;
  arrow->targetTags = targetTags;
  arrow->damage = bow->damage;
  arrow->speed = arrowSpeed;
  arrow->range = bow->reach;
  arrow->shooter = self;
  a->addComponent<eng::Renderer>()->model = "arrow";
}

void Arrow::onUpdate() {
  eng::GameObject* self = gameObject();
  // The last step is cut to what is left of the range: at 29.8 of 30, a step of 0.5 becomes 0.2.
  float step = std::min(speed * time().deltaTime, range - flown_);
  eng::Vec3 from = self->worldPosition();
  eng::Vec3 way = direction.length() > 1e-4f ? direction : flat(self->forward()).normalized();
  eng::Vec3 to = from + way * std::max(step, 0.0f);
  eng::GameObject* owner = shooter.get();
  // The whole stretch covered this frame is tested, so a fast arrow cannot skip over a thin body.
  // The filter returns true for what the arrow passes through, the dead included.
  auto hit = eng::castSegment(engine(), from, to, eng::Triggers::Ignore, [&](const eng::Collider& c) {
    eng::GameObject* body = bodyOf(c);
    auto* h = body->getComponent<Health>();
    return within(body, owner) || within(body, self) || (h && h->isDead()) || isHorse(c);
  });
  if (hit) {
    eng::GameObject* body = bodyOf(*hit->collider);
    if (livingTarget(*body, targetTags)) hurt(*body, damage, owner);
    world().destroy(self);
    return;
  }
  self->setWorldPosition(to);
  flown_ += step;
  if (flown_ >= range - 1e-4f) world().destroy(self);
}

void Shooter::itemsChanged() {
  bool now = rangedItem(getComponent<ItemManager>()) != nullptr;
  // Only a change between having and not having a ranged item goes further; other equipment
  // changes end here.
  if (now == aiming_) return;
  aiming_ = now;
  // Comes before the player check, so any shooter that puts its bow away starts the next one
  // without constant aim.
  if (!now) alwaysAim = false;
  // Only the player's aiming control concerns the HUD.
  auto* cc = getComponent<CharacterController>();
  if (!cc || !cc->playerControlled) return;
  if (now) report(engine(), "bow aiming active", [](ControlReports& r) { r.ShowBowZoomButton(); });
  else report(engine(), "bow aiming inactive", [](ControlReports& r) { r.HideBowZoomButton(); });
}

}  // namespace kits
