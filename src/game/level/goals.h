// Goal triggers placed in level objects: the final task (a chest behind a gate), finish points,
// flags, waypoint chains and the exit door. Each asks the level controller for a delayed completion.
#pragma once
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/object.h"

namespace game {

class LevelTask : public eng::Behaviour {
 public:
  eng::Ref<eng::AudioSource> source;
  eng::AudioClip chestClip;  // its length is the completion delay
  // Plays the tweens that open the gate in front of the task.
  void OpenGate();
  void onTriggerEnter(eng::Collider& other) override;
};

class FinishPoint : public eng::Behaviour {
 public:
  void onTriggerEnter(eng::Collider& other) override;
};

// A flag of the flag levels (17: taken flags lose their tag; 19: they keep it). Its object has two
// child looks; elsewhere a flag only sounds.
class LevelFlag : public eng::Behaviour {
 public:
  eng::Ref<eng::AudioSource> audioSource;
  void onStart() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  void showLooks(bool first, bool second);
  bool taken_ = false;  // the component goes at the end of the frame; it must not fire before then
};

// The scene's own flag set: levels 17 to 19 hide it, as they bring flags of their own.
class Flags : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> flags;
  void onStart() override;
};

// One waypoint of a chain ridden on horseback: a horse's step trigger passes it.
class Waypoint : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> nextWapoint;
  eng::Ref<eng::AudioSource> source;  // the waypoint's own, taken before its first frame
  eng::AudioClip clip;                // its length is the hide delay
  bool isLast = false;
  void onStart() override;
  void onTriggerEnter(eng::Collider& other) override;
  // Hides the waypoint; the target of its own delayed call.
  void Method();
  // Whether a horse's step has passed it.
  bool passed() const { return passed_; }

 private:
  bool passed_ = false;
};

// The exit door: completes the level after 5 seconds and opens the door.
class DoorOpen : public eng::Behaviour {
 public:
  eng::Ref<eng::Animator> door;
  void onTriggerEnter(eng::Collider& other) override;
};

// Whether the collider's object is the player.
bool isPlayer(const eng::Collider& other);
// Sets the look of the object's renderer, if it has one: "open" for a door or gate seen opening,
// "taken" for a flag taken, which the window draws as the catalogue says.
void showState(eng::GameObject* o, const char* state);

}  // namespace game
