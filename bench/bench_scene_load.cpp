// Cost of loading a scene file of 1,000 objects (UI elements with bindings, colliders, transforms),
// generated in a temp content folder at set-up.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/engine.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Objects add up to 1 switch + 100 group roots + 8 children in group 0 + 99 * 9 children in the
// others = 1,000; changing either constant breaks the check in BM_LoadScene1000Objects.
constexpr int kGroups = 100;
constexpr int kPerGroup = 9;  // each group: one root and its children, 1,000 objects in all

// The object's id picks the kind, so consecutive ids cycle through the three: 2 gives a
// BoxCollider, 3 a Text, 4 a Button.
json component(int i) {
  switch (i % 3) {
    case 0: return {{"type", "Text"}, {"text", "Label " + std::to_string(i)}, {"fontSize", 28}};
    case 1:
      return {{"type", "Button"},
              {"onClick", json::array({{{"target", 1}, {"type", "Animator"}, {"method", "SetTrigger"}, {"arg", "Pressed"}}})}};
    default: return {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 2, 1}}};
  }
}

// Ids run on from 1 in creation order, and a group takes its id after its children: group 0 holds
// 2 to 9 and is itself 10. The switch has to come first, since the buttons' bindings name target
// 1.
json bigScene() {
  json objects = json::array();
  int id = 1;
  // The binding target every button names.
  objects.push_back({{"id", id++}, {"name", "Switch"}, {"components", json::array({{{"type", "Animator"}}})}});
  for (int g = 0; g < kGroups; ++g) {
    json children = json::array();
    int count = g == 0 ? kPerGroup - 1 : kPerGroup;  // the switch stands in for one object
    for (int c = 0; c < count; ++c) {
      int i = id++;
      children.push_back({{"id", i},
                          {"name", "Item" + std::to_string(c)},
                          {"tag", c % 2 ? "Enemy" : "Untagged"},
                          {"transform", {{"position", {c, 0, g}}, {"rotation", {0, 90, 0}}}},
                          {"rect", {10 * c, 20, 100, 40}},
                          {"components", json::array({component(i)})}});
    }
    objects.push_back({{"id", id++}, {"name", "Group" + std::to_string(g)}, {"children", children}});
  }
  return {{"objects", objects}};
}

struct TempContent {
  TempContent() {
    std::string tmpl = (fs::temp_directory_path() / "scene-bench-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) dir = tmpl;
    fs::create_directories(dir / "scenes");
    // The temporary stream closes at the end of this statement, so the file is complete before an
    // engine reads it.
    std::ofstream(dir / "scenes" / "Big.json") << bigScene().dump();
  }
  // With an error code, a failed removal is not thrown out of the destructor.
  ~TempContent() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

// Counts the object itself and, by recursion, everything below it.
int countObjects(const eng::GameObject& o) {
  int n = 1;
  for (auto& c : o.children()) n += countObjects(*c);
  return n;
}

void BM_LoadScene1000Objects(benchmark::State& state) {
  // Declared before the engine, so the folder is removed only after the last engine is gone.
  TempContent content;
  std::unique_ptr<eng::Engine> engine;
  int objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine.reset();  // the previous load is thrown away outside the measurement
    engine = std::make_unique<eng::Engine>(eng::EngineConfig{content.dir, 1});
    state.ResumeTiming();
    benchmark::DoNotOptimize(engine->loadSceneNow("Big"));
  }
  // Counts the scene of the last load only, once timing has ended.
  for (auto& r : engine->activeScene()->roots()) objects += countObjects(*r);
  if (objects != 1000) state.SkipWithError("the scene did not hold 1,000 objects");
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LoadScene1000Objects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
