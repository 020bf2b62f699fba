// Linear tweens from wherever the transform is when play starts.
#include "kits/tween/tween.h"

#include <cmath>
#include <functional>

#include "engine/world.h"

namespace kits {

// Moves or turns an object by blending its local transform over game time. Play records the
// current value as the start, and onUpdate blends from there to the end until it clears playing_;
// PlayById starts matching tweens through the same Play.
eng::Vec3 Tween::value() const {
  const eng::GameObject& o = *gameObject();
  return kind == TweenKind::Rotate ? o.localRotation() : o.localPosition();
}

void Tween::setValue(const eng::Vec3& v) {
  if (kind == TweenKind::Rotate) gameObject()->setLocalRotation(v);
  else gameObject()->setLocalPosition(v);
}

void Tween::onStart() {
  if (playOnStart) Play();
}

void Tween::Play() {
  // Playing again midway starts from the value reached so far and takes the full duration again.
  from_ = value();
  elapsed_ = 0;
  playing_ = true;
  // A tween without a duration jumps to its end.
  if (!(std::isfinite(duration) && duration > 0)) {
    setValue(to);
    playing_ = false;
  }
}

void Tween::onUpdate() {
  if (!playing_) return;
  elapsed_ += time().deltaTime;
  // The cap at 1 keeps a late frame from overshooting: with duration 2, elapsed 0.5 gives 0.25 and
  // elapsed 2.3 gives 1.
  float k = elapsed_ >= duration ? 1 : elapsed_ / duration;
  setValue(from_ + (to - from_) * k);
  if (k >= 1) playing_ = false;
}

int Tweens::PlayById(eng::World world, const std::string& id) {
  int played = 0;
  std::function<void(eng::GameObject&)> walk = [&](eng::GameObject& o) {
    if (!o.activeSelf()) return;
    for (auto& c : o.components())
      if (auto* t = dynamic_cast<Tween*>(c.get()); t && t->id == id && t->isActiveAndEnabled()) {
        t->Play();
        ++played;
      }
    for (auto& ch : o.children()) walk(*ch);
  };
  for (eng::Scene* s : world.scenes())
    for (auto& r : s->roots()) walk(*r);
  if (played == 0) world.log().info("tweens: none with id '" + id + "' to play");
  return played;
}

}  // namespace kits
