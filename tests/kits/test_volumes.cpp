// Climbing and swimming volumes and action triggers report the player's entering and leaving.
#include "kit_world.h"
#include "kits/character/volumes.h"

namespace kitstest {
namespace {

using Calls = std::vector<std::string>;

// Places a trigger box at the origin, moves a character in and out of it, and compares the control
// reports that result. They collect in reports.calls, which comes from KitWorld, and walkThrough
// splits them into an entering and a leaving half. ControlReports::current is the listener the
// volumes report to; when it is null, a report goes to the log instead.
class Volumes : public KitWorld {
 protected:
  template <class V>
  void placeVolume(eng::Vec3 at) {
    eng::GameObject* v = make("Volume", at);
    auto* box = v->addComponent<eng::BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    v->addComponent<V>();
  }
  // Walks `who` into the volume ahead and back out of it; returns the reports of each half.
  std::pair<Calls, Calls> walkThrough(eng::GameObject* who) {
    who->setLocalPosition({0, 0, 5});
    // The box reaches 1 from its centre, so z = 5 is outside. This frame settles the character
    // there, so that the next one sees a real entry.
    engine.runFrames(1);
    who->setLocalPosition({0, 0, 0});
    engine.runFrames(1);
    Calls in = reports.calls;
    reports.calls.clear();
    who->setLocalPosition({0, 0, 5});
    engine.runFrames(1);
    Calls out = reports.calls;
    reports.calls.clear();
    return {in, out};
  }
};

TEST_F(Volumes, EachVolumeReportsItsStartAndStopInOrder) {
  struct Case {
    const char* name;
    // A pointer to the template member lets each row choose the volume type that is placed.
    void (Volumes::*place)(eng::Vec3);
    Calls in, out;
  } cases[] = {
      {"climb", &Volumes::placeVolume<kits::ClimbVolume>, {"WeaponBeforeAction", "ShowClimbControls"},
       {"WeaponAfterAction", "ShowTPSControls"}},
      {"swim", &Volumes::placeVolume<kits::SwimVolume>, {"WeaponBeforeAction", "ShowSwimControls"},
       {"WeaponAfterAction", "ShowTPSControls"}},
      {"action", &Volumes::placeVolume<kits::GenericActionTrigger>, {"ShowActionButton"}, {"HideActionButton"}},
      {"ladder", &Volumes::placeVolume<kits::LadderTrigger>, {"ShowActionButton"}, {"HideActionButton"}},
  };
  eng::GameObject* player = spawn("warrior_on_foot.json", {0, 0, 5});
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    (this->*c.place)({0, 0, 0});
    auto [in, out] = walkThrough(player);
    EXPECT_EQ(in, c.in);
    EXPECT_EQ(out, c.out);
    // Each volume is named "Volume" and stands at the origin; unless the old one is gone first,
    // the next walk would set off both.
    engine.destroy(engine.findPath("Volume"));
    engine.runFrames(1);
  }
}

TEST_F(Volumes, OthersThanThePlayerAreNotReported) {
  placeVolume<kits::SwimVolume>({0, 0, 0});
  eng::GameObject* bandit = spawn("enemy_swordsman.json", {0, 0, 5});
  auto [in, out] = walkThrough(bandit);
  EXPECT_TRUE(in.empty());
  EXPECT_TRUE(out.empty());
}

TEST_F(Volumes, WithNobodyListeningTheReportOnlyGoesToTheLog) {
  kits::ControlReports::current = nullptr;
  placeVolume<kits::ClimbVolume>({0, 0, 0});
  walkThrough(spawn("warrior_on_foot.json", {0, 0, 5}));
  EXPECT_TRUE(engine.log().contains("control report (nobody listening): climbing started"));
  EXPECT_TRUE(engine.log().contains("control report (nobody listening): climbing stopped"));
}

TEST_F(Volumes, AListenerThatGoesAwayIsNoLongerCalled) {
  auto gone = std::make_unique<RecordingReports>();
  kits::ControlReports::current = gone.get();
  // Destroying the listener has to clear current itself; otherwise the walk below would call
  // through a dangling pointer.
  gone.reset();
  EXPECT_EQ(kits::ControlReports::current, nullptr);
  placeVolume<kits::ClimbVolume>({0, 0, 0});
  walkThrough(spawn("warrior_on_foot.json", {0, 0, 5}));
  EXPECT_TRUE(engine.log().contains("nobody listening): climbing started"));
}

}  // namespace
}  // namespace kitstest
