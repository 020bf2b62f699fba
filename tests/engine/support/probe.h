// A behaviour that writes every hook it receives to one shared trace, for the engine's own tests.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/physics.h"
#include "engine/ui.h"

namespace probe {

// Gathers every hook and noted call in one ordered list, so a test can check the order across
// several objects. The hooks and registered methods of Probe go through note(), which appends
// "object:hook" and then runs the action stored in act under that hook text. Tests use such
// actions to change the scene in the middle of a frame. EngineTest owns the engine and empties the
// list around each test; tests also clear it midway to look at a single frame.
inline std::vector<std::string>& trace() {
  static std::vector<std::string> t;
  return t;
}

// Entries are "object:hook"; a test may attach an action to run right after a hook is traced.
class Probe : public eng::Behaviour {
 public:
  std::string label;
  int count = 0;
  float speed = 0;
  bool flag = false;
  eng::Ref<eng::GameObject> other;
  eng::Ref<Probe> buddy;
  eng::AudioClip clip;
  eng::TemplateRef prefab;
  std::vector<int> numbers;
  eng::FillMethod fill = eng::FillMethod::Simple;
  // Keys must equal the whole text given to note(). For overlap hooks that includes the other
  // object's name: "trigger:Rider" matches, "trigger" alone does not.
  std::map<std::string, std::function<void(Probe&)>> act;

  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void onStart() override { note("start"); }
  void onUpdate() override { note("update"); }
  void onLateUpdate() override { note("late"); }
  void onFixedStep() override { note("fixed"); }
  void onTriggerEnter(eng::Collider& c) override { note("trigger:" + c.gameObject()->name); }
  void onTriggerExit(eng::Collider& c) override { note("exit:" + c.gameObject()->name); }
  void onCollisionEnter(eng::Collider& c) override { note("collision:" + c.gameObject()->name); }
  void onGui(eng::Gui&) override { note("gui"); }
  void onApplicationFocus(bool has) override { note(has ? "focus" : "blur"); }
  void onDestroy() override { note("destroy"); }

  void Ping() { note("Ping"); }
  void Pong() { note("Pong"); }
  // The setters store before they note, so an action attached to "SetCount" already sees the new
  // value.
  void SetCount(int v) { count = v; note("SetCount"); }
  void SetSpeed(float v) { speed = v; note("SetSpeed"); }
  void SetFlag(bool v) { flag = v; note("SetFlag"); }
  void SetLabel(const std::string& v) { label = v; note("SetLabel"); }
  void Pick(eng::GameObject* o) { other = o; note("Pick"); }

  void note(const std::string& hook) {
    // The entry goes in before the action runs, so whatever the action records comes after the
    // hook that caused it.
    trace().push_back(gameObject()->name + ":" + hook);
    if (auto it = act.find(hook); it != act.end()) it->second(*this);
  }
};

// The strings are the names tests pass to invoke(), so renaming one here breaks calls such as
// invoke("Ping", 0.1f). act is not registered; tests fill it directly.
inline void registerProbe(eng::TypeRegistry& reg) {
  reg.add<Probe>("Probe")
      .field("label", &Probe::label).field("count", &Probe::count).field("speed", &Probe::speed)
      .field("flag", &Probe::flag).field("other", &Probe::other).field("buddy", &Probe::buddy)
      .field("clip", &Probe::clip).field("prefab", &Probe::prefab).field("numbers", &Probe::numbers)
      .field("fill", &Probe::fill)
      .method("Ping", &Probe::Ping).method("Pong", &Probe::Pong).method("SetCount", &Probe::SetCount)
      .method("SetSpeed", &Probe::SetSpeed).method("SetFlag", &Probe::SetFlag)
      .method("SetLabel", &Probe::SetLabel).method("Pick", &Probe::Pick);
}

inline std::string fixtureDir() { return std::string(WARRIOR_TEST_DIR) + "/fixtures/engine"; }

// Every entry of the trace that starts with `prefix` (an object name and a colon, say).
inline std::vector<std::string> traced(const std::string& prefix) {
  std::vector<std::string> out;
  // Keep the colon in the prefix when one object is meant: "P" would also match "Pauser:update",
  // while "P:P" picks out P:Ping and P:Pong.
  for (auto& t : trace())
    if (t.starts_with(prefix)) out.push_back(t);
  return out;
}

// A fresh engine on the engine fixture content, with Probe registered and an empty trace.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : engine(eng::EngineConfig{fixtureDir(), 7}) {
    registerProbe(engine.types());
    trace().clear();
  }
  // This body runs before the engine member is destroyed, so entries made during engine teardown
  // are left to the next constructor's clear.
  ~EngineTest() override { trace().clear(); }

  Probe* probeOn(const std::string& name, eng::GameObject* parent = nullptr) {
    return engine.createObject(name, parent)->addComponent<Probe>();
  }
  // Three of these make 0.1 s. With fixed steps of 0.02 s, the first frame of a test holds one
  // step and the next two hold two each.
  void frame() { engine.step(1.0f / 30.0f); }
  void frames(int n) { engine.runFrames(n); }

  eng::Engine engine;
};

}  // namespace probe
