// Cost of the collider queries movement, blows, arrows and sight make, against a level's worth of
// walls and props, and of one frame in which characters walk among them.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/physics.h"
#include "kits/character/character_controller.h"
#include "kits/character/motion.h"

namespace {

// n boxes on a grid 3 m apart, as walls and props stand in a level.
void placeBoxes(eng::Engine& engine, int n) {
  for (int i = 0; i < n; ++i) {
    eng::GameObject* o = engine.createObject("Box");
    o->setLocalPosition({static_cast<float>(i % 20) * 3, 0, static_cast<float>(i / 20) * 3});
    o->addComponent<eng::BoxCollider>()->size = {1, 3, 1};
  }
}

void BM_OverlapShape(benchmark::State& state) {
  eng::Engine engine;
  engine.createScene("Bench");
  placeBoxes(engine, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(eng::overlapShape(engine, eng::Shape::ofSphere({4.5f, 1, 4.5f}, 2)));
}
BENCHMARK(BM_OverlapShape)->Arg(50)->Arg(200)->Arg(800);

void BM_CastSegment(benchmark::State& state) {
  eng::Engine engine;
  engine.createScene("Bench");
  placeBoxes(engine, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(eng::castSegment(engine, {1.5f, 1, -5}, {1.5f, 1, 60}));
}
BENCHMARK(BM_CastSegment)->Arg(50)->Arg(200)->Arg(800);

// One frame with ten walking characters among the boxes (each move queries once per axis).
void BM_FrameOfWalkers(benchmark::State& state) {
  eng::Engine engine;
  engine.createScene("Bench");
  placeBoxes(engine, static_cast<int>(state.range(0)));
  for (int i = 0; i < 10; ++i) {
    eng::GameObject* o = engine.createObject("Walker");
    o->setLocalPosition({1.5f + 3 * static_cast<float>(i), 0, 1.5f});
    auto* body = o->addComponent<eng::SphereCollider>();
    body->center = {0, 1, 0};
    o->addComponent<kits::CharacterController>()->setMoveInput({0.3f, 0, 1});
  }
  engine.step(1.0f / 30.0f);
  for (auto _ : state) engine.step(1.0f / 30.0f);
}
BENCHMARK(BM_FrameOfWalkers)->Arg(50)->Arg(200)->Arg(800);

// Goes back and forth along x, 3 m each way over two seconds, as arrows, pickups and patrols do.
class Drifter : public eng::Behaviour {
 public:
  void onUpdate() override {
    phase_ += engine().time().deltaTime;
    eng::Vec3 at = gameObject()->localPosition();
    gameObject()->setLocalPosition({home_ + 3 * std::sin(phase_ * 3.14159f), at.y, at.z});
  }
  void onStart() override { home_ = gameObject()->localPosition().x; }

 private:
  float home_ = 0;
  float phase_ = 0;
};

// One frame of a level with n colliders spread at a constant density: four in five are boxes
// standing still (half of them parts of a parent, as walls of a house are), one in five a trigger
// sphere on the move, so that pairs start and stop touching every frame.
void BM_CollidersInOneFrame(benchmark::State& state) {
  eng::Engine engine;
  engine.createScene("Bench");
  int n = static_cast<int>(state.range(0));
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  eng::GameObject* house = engine.createObject("House");
  house->setLocalRotation({0, 30, 0});
  for (int i = 0; i < n; ++i) {
    eng::Vec3 at{static_cast<float>(i % side) * 2.5f, 0, static_cast<float>(i / side) * 2.5f};
    if (i % 5 == 4) {
      eng::GameObject* o = engine.createObject("Arrow");
      o->setLocalPosition(at);
      auto* c = o->addComponent<eng::SphereCollider>();
      c->isTrigger = true;
      o->addComponent<Drifter>();
    } else {
      eng::GameObject* o = engine.createObject("Wall", i % 2 ? house : nullptr);
      o->setLocalPosition(at);
      o->addComponent<eng::BoxCollider>()->size = {1.5f, 2, 1.5f};
    }
  }
  engine.step(1.0f / 30.0f);
  for (auto _ : state) engine.step(1.0f / 30.0f);
}
BENCHMARK(BM_CollidersInOneFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
