// Distance and view-cone tests on the ground plane.
#include "kits/character/targeting.h"

#include <cmath>

#include "engine/physics.h"
#include "engine/world.h"
#include "kits/character/health.h"
#include "kits/character/yaw.h"
#include "kits/horse/horse.h"

namespace kits {

// Decides what a character can reach, see or hit. nearestTarget runs the tagged objects through
// reaches, which tests range and view cone on the ground plane, while clearLine separately tests
// for walls between two objects. The other helpers climb from a collider's object through its
// parents, to find whose body it is or whether it belongs to a given tree.
bool reaches(const eng::GameObject& self, const eng::GameObject& other, const TargetQuery& q) {
  eng::Vec3 d = flat(other.worldPosition() - self.worldPosition());
  float dist = d.length();
  if (dist > q.range) return false;
  // The tiny-distance case also keeps the division by dist below away from zero.
  if (dist <= q.minDistance || dist < 1e-4f || q.fieldOfView >= 360) return true;
  float cosHalf = std::cos(q.fieldOfView * 0.5f * 3.14159265f / 180.0f);
  // A fieldOfView of 90 gives a half angle of 45 degrees and a cosine of about 0.707; a target 60
  // degrees off scores 0.5 and is refused. The small slack keeps one exactly on the edge in view.
  return dot(flat(self.forward()).normalized(), d * (1.0f / dist)) >= cosHalf - 1e-5f;
}

bool within(const eng::GameObject* o, const eng::GameObject* root) {
  // A null root matches nothing, which moveBody relies on when it has no object to ignore.
  for (; root && o; o = o->parent())
    if (o == root) return true;
  return false;
}

eng::GameObject* bodyOf(const eng::Collider& c) {
  for (eng::GameObject* o = c.gameObject(); o; o = o->parent())
    if (o->getComponent<Health>()) return o;
  return c.gameObject();
}

bool isHorse(const eng::Collider& c) {
  for (eng::GameObject* o = c.gameObject(); o; o = o->parent())
    if (o->getComponent<Horse>()) return true;
  return false;
}

bool clearLine(const eng::GameObject& a, const eng::GameObject& b, eng::Ref<eng::Collider>* blocker) {
  eng::Vec3 up{0, kChestHeight, 0};
  eng::Vec3 from = a.worldPosition() + up, to = b.worldPosition() + up;
  // Characters and horses do not hide one another; only what stands still in the level does.
  auto isBody = [](const eng::Collider& c) {
    for (eng::GameObject* o = c.gameObject(); o; o = o->parent())
      if (o->getComponent<Health>()) return true;
    return isHorse(c);
  };
  // A collider the segment meets and that is no body makes the cast find a hit: no need to cast.
  if (eng::Collider* kept = blocker ? blocker->get() : nullptr;
      kept && eng::segmentMeets(a.engine(), from, to, eng::Triggers::Ignore, *kept) && !isBody(*kept))
    return false;
  auto hit = eng::castSegment(a.engine(), from, to, eng::Triggers::Ignore, isBody);
  // A clear line stores null, so the next call goes straight to the full cast.
  if (blocker) *blocker = hit ? hit->collider : nullptr;
  return !hit;
}

eng::GameObject* nearestTarget(eng::GameObject& self, const TargetQuery& q) {
  eng::GameObject* best = nullptr;
  float bestDist = 0;
  for (const std::string& tag : q.tags)
    for (eng::GameObject* o : eng::World(self.engine()).tagged(tag)) {
      if (o == &self || !o->activeInHierarchy()) continue;
      if (auto* h = o->getComponent<Health>(); h && h->isDead()) continue;
      if (!reaches(self, *o, q)) continue;
      // Ranking counts height although reaches does not: a target 3 m away and 4 m up is within a
      // range of 3 but ranks at 5. On a tie the one found first stays.
      float dist = distance(o->worldPosition(), self.worldPosition());
      if (!best || dist < bestDist) {
        best = o;
        bestDist = dist;
      }
    }
  return best;
}

}  // namespace kits
