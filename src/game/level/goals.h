// Goal triggers placed in level objects: the final task (a chest behind a gate) and finish points.
#pragma once
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/object.h"

namespace game {

class LevelTask : public eng::Behaviour {
 public:
  eng::Ref<eng::AudioSource> source;
  eng::AudioClip chestClip;
  // Plays the tweens that open the gate in front of the task.
  void OpenGate();
  void onTriggerEnter(eng::Collider& other) override;
};

class FinishPoint : public eng::Behaviour {
 public:
  void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
