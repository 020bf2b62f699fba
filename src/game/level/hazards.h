// Triggers in level objects that are not goals: door handles, forbidden objects, info spots and the
// stealth trigger that alerts an enemy.
#pragma once
#include <string>

#include "engine/fwd.h"
#include "engine/object.h"

namespace kits { class CharacterAI; }

namespace game {

// Opens its door; the handle goes away 3 seconds later.
class DoorHandle : public eng::Behaviour {
 public:
  eng::Ref<eng::Animator> door;
  void onTriggerEnter(eng::Collider& other) override;
};

// Touching it fails the level; it stays armed. Touched, its renderer shows "blast" (a keg's blast,
// a fire's flare) and the failed screen says why.
class DontTouchThisObject : public eng::Behaviour {
 public:
  std::string reason = "You touched what you were told to leave alone.";
  void onTriggerEnter(eng::Collider& other) override;
};

// Bumping into it shows a message on the gameplay HUD for a while.
class HorseShowInfo : public eng::Behaviour {
 public:
  std::string msg;
  int timeDelay = 3;  // seconds the message stays
  void onCollisionEnter(eng::Collider& other) override;
};

// Entering it makes an enemy alert: its detection widens and it holds on to its target longer.
// Fires once (its object hides).
class vActiveEnemyFromStealth : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> stealthTrigger;
  int fieldOfView = 95;
  float maxDetectDistance = 5;
  float minDetectDistance = 3.5f;
  float distanceToLostTarget = 5;
  eng::Ref<kits::CharacterAI> characterAI;
  void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
