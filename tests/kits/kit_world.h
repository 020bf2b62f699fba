// A headless engine with the kits' types, the project's content folder, and a recording HUD.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "kits/character/control_reports.h"
#include "kits/register.h"

namespace kitstest {

// Rows of the item table the kit's scenes carry, as the tests pick them.
constexpr int kAxe = 0, kShortSword = 3, kShield = 6, kGreatSword = 7, kBow = 10;

// Writes down every report in order, under the operation's name.
class RecordingReports : public kits::ControlReports {
 public:
  std::vector<std::string> calls;
  void ShowBowZoomButton() override { calls.push_back("ShowBowZoomButton"); }
  void HideBowZoomButton() override { calls.push_back("HideBowZoomButton"); }
  void WeaponBeforeAction() override { calls.push_back("WeaponBeforeAction"); }
  void WeaponAfterAction() override { calls.push_back("WeaponAfterAction"); }
  void ShowClimbControls() override { calls.push_back("ShowClimbControls"); }
  void ShowSwimControls() override { calls.push_back("ShowSwimControls"); }
  void ShowTPSControls() override { calls.push_back("ShowTPSControls"); }
  void ShowHorseControls() override { calls.push_back("ShowHorseControls"); }
  void ShowActionButton() override { calls.push_back("ShowActionButton"); }
  void HideActionButton() override { calls.push_back("HideActionButton"); }
};

// Receives bindings in tests: which method ran, with which object.
class Recorder : public eng::Behaviour {
 public:
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void Got(eng::GameObject* o) { calls.push_back(o ? "Got " + o->name : "Got nothing"); }
};

class KitWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    kits::registerKitTypes(engine.types());
    engine.types().add<Recorder>("Recorder").method("Ping", &Recorder::Ping).method("Got", &Recorder::Got);
    engine.createScene("Test");
    kits::ControlReports::current = &reports;
  }
  void TearDown() override { kits::ControlReports::current = nullptr; }

  eng::GameObject* spawn(const std::string& tpl, eng::Vec3 at = {}, eng::Vec3 rot = {}) {
    return engine.instantiate(engine.assets().loadTemplate("templates/" + tpl), at, rot);
  }
  eng::GameObject* make(const std::string& name, eng::Vec3 at = {}, float yaw = 0) {
    eng::GameObject* o = engine.createObject(name);
    o->setLocalPosition(at);
    o->setLocalRotation({0, yaw, 0});
    return o;
  }
  // Plays frames of 1/30 s until `seconds` of game time have passed.
  void play(float seconds) { engine.runFrames(static_cast<int>(seconds * 30 + 0.5f)); }
  void holdStick(float x, float y) {
    engine.pendingInput().axisX = x;
    engine.pendingInput().axisY = y;
  }

  eng::Engine engine;
  RecordingReports reports;
};

}  // namespace kitstest
