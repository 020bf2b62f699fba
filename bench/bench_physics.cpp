// Cost of the collider queries movement, blows, arrows and sight make, against a level's worth of
// walls and props, and of one frame in which characters walk among them.
#include <benchmark/benchmark.h>

#include <cmath>

#include "collider_world.h"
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

// One frame of a level with n colliders at a constant density (collider_world.h).
void BM_CollidersInOneFrame(benchmark::State& state) {
  eng::Engine engine;
  bench::buildColliderWorld(engine, static_cast<int>(state.range(0)));
  engine.step(1.0f / 30.0f);
  for (auto _ : state) engine.step(1.0f / 30.0f);
}
BENCHMARK(BM_CollidersInOneFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
