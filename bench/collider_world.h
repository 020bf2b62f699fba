// A world of n colliders at a constant density, shared by the physics and crowd benchmarks: four in
// five are boxes standing still (half of them parts of a turned parent, as walls of a house are),
// one in five a trigger sphere on the move, so that pairs start and stop touching every frame.
#pragma once
#include <cmath>

#include "engine/engine.h"
#include "engine/physics.h"

namespace bench {

// Goes back and forth along x, 3 m each way over two seconds, as arrows, pickups and patrols do.
class Drifter : public eng::Behaviour {
 public:
  void onUpdate() override {
    phase_ += engine().time().deltaTime;
    eng::Vec3 p = gameObject()->worldPosition();
    gameObject()->setWorldPosition({home_ + 3 * std::sin(phase_ * 3.14159f), p.y, p.z});
  }
  void onStart() override { home_ = gameObject()->worldPosition().x; }

 private:
  float home_ = 0;
  float phase_ = 0;
};

inline void buildColliderWorld(eng::Engine& engine, int n) {
  engine.createScene("Bench");
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  eng::GameObject* house = engine.createObject("House");
  house->setWorldRotation({0, 30, 0});
  for (int i = 0; i < n; ++i) {
    eng::Vec3 at{static_cast<float>(i % side) * 2.5f, 0, static_cast<float>(i / side) * 2.5f};
    if (i % 5 == 4) {
      eng::GameObject* o = engine.createObject("Arrow");
      o->setWorldPosition(at);
      o->addComponent<eng::SphereCollider>()->isTrigger = true;
      o->addComponent<Drifter>();
    } else {
      eng::GameObject* o = engine.createObject("Wall", i % 2 ? house : nullptr);
      o->setWorldPosition(at);
      o->addComponent<eng::BoxCollider>()->size = {1.5f, 2, 1.5f};
    }
  }
}

}  // namespace bench
