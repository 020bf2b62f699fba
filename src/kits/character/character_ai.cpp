// Detection, chase and attack; movement goes through the character controller when there is one.
#include "kits/character/character_ai.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"
#include "kits/character/character_controller.h"
#include "kits/character/combat.h"
#include "kits/character/health.h"
#include "kits/character/targeting.h"
#include "kits/character/yaw.h"

namespace kits {

namespace {
bool hasTag(const std::vector<std::string>& tags, const std::string& tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool dead(const eng::GameObject& o) {
  auto* h = o.getComponent<Health>();
  return h && h->isDead();
}

bool swimming(const eng::GameObject& o) {
  auto* cc = o.getComponent<CharacterController>();
  return cc && cc->swimming;
}

void moveAlong(eng::Component& self, const eng::Vec3& dir) {
  if (auto* cc = self.getComponent<CharacterController>()) {
    cc->setMoveInput(dir);
    return;
  }
  // Without a controller the AI turns its object to face where it would go.
  if (dir.length() > 0.01f) setYaw(*self.gameObject(), yawOf(dir));
}
}  // namespace

bool CharacterAI::canDetect(const eng::GameObject& other) const {
  if (!hasTag(targetTags, other.tag()) || dead(other)) return false;
  // Walls and gates hide what stands behind them.
  return reaches(*gameObject(), other, {targetTags, maxDetectDistance, minDetectDistance, fieldOfView}) &&
         clearLine(*gameObject(), other, &blocker_);
}

eng::GameObject* CharacterAI::detect() {
  eng::GameObject* self = gameObject();
  // Struck by someone it did not see: it turns on the attacker.
  if (auto* h = getComponent<Health>()) {
    eng::GameObject* by = h->lastAttacker.get();
    h->lastAttacker.reset();
    if (by && by->activeInHierarchy() && hasTag(targetTags, by->tag()) && !dead(*by) &&
        distance(by->worldPosition(), self->worldPosition()) <= distanceToLostTarget)
      return by;
  }
  eng::GameObject* best = nullptr;
  float bestDist = 0;
  for (const std::string& tag : targetTags)
    for (eng::GameObject* o : world().tagged(tag)) {
      if (o == self || !o->activeInHierarchy() || !canDetect(*o)) continue;
      float d = distance(o->worldPosition(), self->worldPosition());
      if (!best || d < bestDist) {
        best = o;
        bestDist = d;
      }
    }
  return best;
}

void CharacterAI::steer(const eng::Vec3& dir) { moveAlong(*this, dir); }

void CharacterAI::alertAllies(eng::GameObject& target) {
  eng::GameObject* self = gameObject();
  for (eng::GameObject* o : world().tagged(self->tag())) {
    auto* ally = o->getComponent<CharacterAI>();
    if (!ally || ally == this || ally->target_ || !ally->isActiveAndEnabled() || dead(*o)) continue;
    if (distance(o->worldPosition(), self->worldPosition()) > alertDistance) continue;
    if (!hasTag(ally->targetTags, target.tag())) continue;
    if (distance(o->worldPosition(), target.worldPosition()) > ally->maxDetectDistance || !clearLine(*o, target)) continue;
    ally->target_ = &target;
    log().info(o->path() + " alerted to " + target.path());
  }
}

void CharacterAI::onUpdate() {
  eng::GameObject* self = gameObject();
  if (dead(*self)) {
    target_.reset();
    steer({});
    return;
  }
  eng::GameObject* t = target_.get();
  if (t && (dead(*t) || !t->activeInHierarchy() || !hasTag(targetTags, t->tag()) ||
            distance(t->worldPosition(), self->worldPosition()) > distanceToLostTarget)) {
    log().info(self->path() + " lost its target");
    target_.reset();
    t = nullptr;
    steer({});
  }
  if (!t) {
    // Idle, the AI leaves the steering alone (a companion's follower uses it).
    t = detect();
    if (!t) return;
    target_ = t;
    log().info(self->path() + " detected " + t->path());
    alertAllies(*t);
  }
  eng::Vec3 d = flat(t->worldPosition() - self->worldPosition());
  auto* melee = getComponent<MeleeCombat>();
  auto* shooter = getComponent<Shooter>();
  if (melee && !shooter && swimming(*t)) {
    // A swimmer has no weapon in hand: a fighter waits, watching him, instead of wading in to cut
    // him down (by hand a river crossing was lost that way, blocked midstream).
    steer({});
    setYaw(*self, yawOf(d));
    return;
  }
  if (d.length() > attackDistance) {
    steer(d.normalized());
    // It strikes on the way once its blows land (a horse's body may keep it from coming closer).
    if (melee && melee->reaches(*t)) melee->Attack();
    return;
  }
  steer({});
  setYaw(*self, yawOf(d));
  if (shooter && shooter->aimingActive()) shooter->Shoot();
  else if (melee) melee->Attack();
}

void CompanionAI::onUpdate() {
  eng::GameObject* self = gameObject();
  if (dead(*self)) return;
  // Fighting comes first; the companion's own AI steers then.
  if (auto* ai = getComponent<CharacterAI>(); ai && ai->isActiveAndEnabled() && ai->currentTarget()) return;
  eng::GameObject* leader = followTarget.get();
  if (!leader) leader = taggedLeader();
  if (!leader || leader == self) {
    moveAlong(*this, {});
    return;
  }
  eng::Vec3 d = flat(leader->worldPosition() - self->worldPosition());
  moveAlong(*this, d.length() > followDistance ? d.normalized() : eng::Vec3{});
}

eng::GameObject* CompanionAI::taggedLeader() {
  eng::GameObject* kept = taggedLeader_.get();
  if (kept && kept->activeInHierarchy() && !kept->destroyed() && kept->tag() == followTag) return kept;
  const auto& tagged = world().tagged(followTag);
  taggedLeader_ = tagged.empty() ? nullptr : tagged.front();
  return taggedLeader_.get();
}

}  // namespace kits
