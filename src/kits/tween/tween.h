// The tween library: moves or turns a transform over a duration; tweens carry an id to play by.
#pragma once
#include <string>

#include "engine/object.h"
#include "engine/world.h"

namespace kits {

enum class TweenKind { Move = 0, Rotate = 1 };

class Tween : public eng::Behaviour {
 public:
  std::string id;
  TweenKind kind = TweenKind::Move;
  eng::Vec3 to;          // local position or Euler rotation at the end
  float duration = 1;    // seconds of game time
  bool playOnStart = false;

  void onStart() override;
  void onUpdate() override;
  void Play();
  bool playing() const { return playing_; }

 private:
  eng::Vec3 value() const;
  void setValue(const eng::Vec3& v);
  eng::Vec3 from_;
  float elapsed_ = 0;
  bool playing_ = false;
};

namespace Tweens {
// Plays every active tween of the loaded scenes whose id is `id`; returns how many.
int PlayById(eng::World world, const std::string& id);
}

}  // namespace kits
