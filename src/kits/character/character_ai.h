// AI for enemies and companions: detect a target in view and distance (not through walls), chase
// it, attack it; struck unseen, it turns on the attacker.
#pragma once
#include <string>
#include <vector>

#include "engine/object.h"

namespace kits {

class CharacterAI : public eng::Behaviour {
 public:
  std::vector<std::string> targetTags{"Player"};
  float fieldOfView = 90;           // degrees, the whole cone
  float maxDetectDistance = 10;     // seen inside the cone up to here
  float minDetectDistance = 2;      // sensed all around up to here
  float distanceToLostTarget = 15;  // a target further away than this is lost
  float attackDistance = 1.5f;      // stops and attacks from here (an archer's is long)
  // Taking a target, it raises the alarm: idle allies this near that can see the target (a clear
  // line within their detection distance, whichever way they face) engage it too.
  float alertDistance = 8;

  void onUpdate() override;
  eng::GameObject* currentTarget() const { return target_.get(); }
  // Whether `other` would be detected now (a living object with a target tag, in view and distance).
  bool canDetect(const eng::GameObject& other) const;

 private:
  eng::GameObject* detect();
  void alertAllies(eng::GameObject& target);
  void steer(const eng::Vec3& dir);
  eng::Ref<eng::GameObject> target_;
  // What hid a target last time it looked (see clearLine).
  mutable eng::Ref<eng::Collider> blocker_;
};

// A companion follows its leader while its AI has no enemy to fight.
class CompanionAI : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> followTarget;  // when empty, the first object tagged followTag
  std::string followTag = "Player";
  float followDistance = 3;

  void SetFollowTarget(eng::GameObject* t) { followTarget = t; }
  void onUpdate() override;

 private:
  // The tagged leader found last, kept while it lives, is active and keeps the tag.
  eng::GameObject* taggedLeader();
  eng::Ref<eng::GameObject> taggedLeader_;
};

}  // namespace kits
