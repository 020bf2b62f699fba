// The order of one frame, game time with its scale and cap, fixed steps and overlap hooks.
#include "engine/support/probe.h"

namespace {

using probe::Probe;
using probe::trace;
using probe::traced;
using Strings = std::vector<std::string>;

// Steps the engine with chosen real times and checks the clock, the number of fixed steps and the
// order of hooks. Real time is floored at zero, capped at 1/3 s and then scaled to give game time;
// game time is spent in fixed steps of 0.02 s, and the rest carries over to the next frame.
// Overlaps are detected inside those fixed steps, so a moved body is noticed when the next step
// runs. Several tests run a frame first to settle the scene, which also decides how many fixed
// steps the next one holds.
class FrameTime : public probe::EngineTest {};

// Waits before noting, so the entry marks the frame's routine pass and not the call to
// startRoutine.
eng::Routine noteNextFrame(Probe* p) {
  co_await eng::NextFrame{};
  p->note("routine");
}

TEST_F(FrameTime, OneFrameRunsItsNineStepsInOrder) {
  Probe* rec = probeOn("Rec");
  // Rec has to outlive the scene change below, as its hooks record the rest of the frame.
  engine.dontDestroyOnLoad(rec->gameObject());
  // Uses up Rec's create, enable and start and the first frame's single fixed step, so the frame
  // under test holds two.
  frame();
  trace().clear();

  rec->act["update"] = [](Probe& p) {
    if (p.engine().input().keyDown("space")) p.note("space");
  };
  // Asked for in the late hook, yet the expected trace has Newcomer:late before Rec:disable: the
  // destruction waits for the end of the frame.
  rec->act["late"] = [](Probe& p) { p.engine().destroy(p.gameObject()); };
  engine.pendingInput().keysDown.insert("space");
  engine.loadScene("Order");
  // The delay is exactly one frame long, so the call is due in the very frame being recorded.
  rec->invoke("Ping", 1.0f / 30);
  rec->startRoutine(noteNextFrame(rec));
  // loadScene only asks for the change; Newcomer appears once the next frame begins.
  EXPECT_TRUE(trace().empty());
  frame();
  EXPECT_EQ(trace(), (Strings{"Newcomer:create", "Newcomer:enable",            // scene change
                              "Newcomer:start",                                // starts
                              "Rec:fixed", "Newcomer:fixed", "Rec:fixed", "Newcomer:fixed",  // two fixed steps
                              "Rec:update", "Rec:space", "Newcomer:update",    // input seen by per-frame hooks
                              "Rec:Ping",                                      // delayed calls
                              "Rec:routine",                                   // timed routines
                              "Rec:late", "Newcomer:late",                     // late hooks
                              "Rec:disable", "Rec:destroy"}));                 // end of frame
  frame();
  EXPECT_FALSE(engine.input().keyDown("space")) << "a key is down for one frame only";
}

// real goes to step() and scale to setTimeScale(); delta is the game time expected from them.
struct DeltaCase {
  float real, scale, delta;
};

TEST_F(FrameTime, DeltaIsTheCappedRealTimeTimesTheScale) {
  const DeltaCase cases[] = {
      {1.0f / 30, 1, 1.0f / 30},  // a normal frame
      {1.0f, 1, 1.0f / 3},        // a hitch is capped at a third of a second
      {1.0f, 2, 2.0f / 3},        // the cap applies before scaling
      {0.1f, 0.5f, 0.05f},
      {0.1f, 0.05f, 0.005f},      // slow motion
      {0.5f, 0, 0},               // paused
      {-1.0f, 1, 0},              // a clock that ran backwards counts as no time
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "real " << c.real << " scale " << c.scale);
    engine.setTimeScale(c.scale);
    // The clocks run on from case to case, so each case measures only its own increase.
    double before = engine.time().time, unscaledBefore = engine.time().unscaledTime;
    engine.step(c.real);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, c.delta);
    EXPECT_NEAR(engine.time().time - before, c.delta, 1e-6);
    // Unscaled time ignores both cap and scale: a real second counts in full here, though game
    // time moves by only 1/3 s. Only the floor at zero applies.
    EXPECT_NEAR(engine.time().unscaledTime - unscaledBefore, std::max(0.0f, c.real), 1e-6);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, std::max(0.0f, c.real));
  }
}

TEST_F(FrameTime, ATimeScaleSetDuringAFrameTakesEffectTheNextFrame) {
  Probe* p = probeOn("Pauser");
  std::vector<float> seen;
  p->act["update"] = [&](Probe& self) {
    seen.push_back(self.engine().time().deltaTime);
    if (seen.size() == 2) self.engine().setTimeScale(0);
  };
  frames(3);
  // Three updates for three frames: a paused frame still runs the per-frame hooks, with a delta of
  // zero.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen[1], 1.0f / 30) << "the frame that paused still runs at full speed";
  EXPECT_FLOAT_EQ(seen[2], 0);
  EXPECT_FLOAT_EQ(engine.timeScale(), 0);
  // One step in the first frame and two in the second make three; the paused third adds none.
  EXPECT_EQ(traced("Pauser:fixed").size(), 3u) << "no fixed step while paused";
}

TEST_F(FrameTime, FixedStepsConsumeGameTimeInFiftiethsOfASecond) {
  probeOn("Body");
  frames(30);  // one second of 1/30 s frames
  EXPECT_EQ(traced("Body:fixed").size(), 50u);

  trace().clear();
  // 16 steps use 0.32 s of the 0.3333 s, leaving about 0.0133 s.
  engine.step(5.0f);  // capped to 1/3 s: 16 whole steps, the rest carried over
  EXPECT_EQ(traced("Body:fixed").size(), 16u);
  trace().clear();
  // 0.0134 s is less than a step, but with the 0.0133 s carried over it makes 0.0267 s: one step,
  // and about 0.0067 s left.
  engine.step(0.0134f);
  EXPECT_EQ(traced("Body:fixed").size(), 1u) << "the carried remainder makes up a step";

  trace().clear();
  engine.setTimeScale(0.05f);
  // 12 frames of 1/30 s at a scale of 0.05 add 0.02 s to the 0.0067 s carried over, enough for one
  // step but not two.
  frames(12);  // 0.02 s of game time
  EXPECT_EQ(traced("Body:fixed").size(), 1u);
}

class Overlaps : public FrameTime {
 protected:
  Probe* body(const std::string& name, eng::Vec3 at, bool trigger) {
    Probe* p = probeOn(name);
    auto* c = p->gameObject()->addComponent<eng::SphereCollider>();
    c->isTrigger = trigger;
    // With this radius on both, two bodies overlap when their centres are less than 1 apart; the
    // positions in the tests are chosen around that.
    c->radius = 0.5f;
    p->gameObject()->setLocalPosition(at);
    return p;
  }
  static bool isOverlapHook(const std::string& t) {
    // Matches the text Probe writes, such as "Zone:trigger:Rider". The colon on both sides keeps
    // an object merely named "trigger" from counting.
    return t.find(":trigger:") != std::string::npos || t.find(":exit:") != std::string::npos ||
           t.find(":collision:") != std::string::npos;
  }
  Strings overlapTrace() const {
    Strings out;
    for (auto& t : trace())
      if (isOverlapHook(t)) out.push_back(t);
    return out;
  }
};

TEST_F(Overlaps, TriggerEnterOnceWhileInsideThenExitReachingDisabledBehaviours) {
  Probe* zone = body("Zone", {0, 0, 0}, true);
  zone->setEnabled(false);  // a disabled behaviour still hears its trigger
  Probe* rider = body("Rider", {5, 0, 0}, false);
  frame();
  EXPECT_TRUE(overlapTrace().empty());

  // Moved by a fixed-step hook: detection follows the hooks within the same step.
  rider->act["fixed"] = [](Probe& p) { p.gameObject()->setLocalPosition({0.8f, 0, 0}); };
  trace().clear();
  frame();
  rider->act.erase("fixed");
  EXPECT_EQ(overlapTrace(), (Strings{"Zone:trigger:Rider", "Rider:trigger:Zone"}));
  // find gives the first match, so this compares Rider's first fixed hook with its enter.
  auto fixedAt = std::find(trace().begin(), trace().end(), "Rider:fixed");
  auto enterAt = std::find(trace().begin(), trace().end(), "Rider:trigger:Zone");
  EXPECT_LT(fixedAt, enterAt);

  trace().clear();
  frames(5);
  EXPECT_TRUE(overlapTrace().empty()) << "staying inside is not a new enter";

  rider->gameObject()->setLocalPosition({3, 0, 0});
  // Each 1/30 s frame holds at least one fixed step, so a single frame is enough to notice the
  // move.
  frame();
  EXPECT_EQ(overlapTrace(), (Strings{"Zone:exit:Rider", "Rider:exit:Zone"}));

  trace().clear();
  rider->gameObject()->setLocalPosition({0, 0.9f, 0});
  frame();
  EXPECT_EQ(overlapTrace(), (Strings{"Zone:trigger:Rider", "Rider:trigger:Zone"})) << "re-entry is a new enter";
}

TEST_F(Overlaps, SolidBodiesCollideAndBoxesMeetSpheres) {
  body("Rock", {0, 0, 0}, false);
  Probe* ball = body("Ball", {0.9f, 0, 0}, false);
  Probe* crate = probeOn("Crate");
  auto* box = crate->gameObject()->addComponent<eng::BoxCollider>();
  // One trigger in a pair is enough: the solid Ball meeting Crate below gives trigger entries on
  // both sides, not collisions.
  box->isTrigger = true;
  box->size = {2, 2, 2};
  crate->gameObject()->setLocalPosition({10, 0, 0});
  frame();
  EXPECT_EQ(overlapTrace(), (Strings{"Rock:collision:Ball", "Ball:collision:Rock"}));

  trace().clear();
  // The box reaches from 9 to 11 on x and the ball starts at 10.9, so they meet although the
  // ball's centre lies outside.
  ball->gameObject()->setLocalPosition({11.4f, 0, 0});  // sphere edge inside the box
  frame();
  // Ball has also left Rock, but the trace shows no entry for it: a solid pair reports its
  // meeting, not its parting.
  EXPECT_EQ(overlapTrace(), (Strings{"Ball:trigger:Crate", "Crate:trigger:Ball"}));
}

TEST_F(Overlaps, InactiveOrDisabledCollidersDetectNothing) {
  body("Zone", {0, 0, 0}, true);
  Probe* ghost = body("Ghost", {0, 0, 0}, false);
  // This disables the collider, not the Probe. A disabled Probe still hears overlaps, as Zone does
  // in the first test, but a disabled collider causes none.
  ghost->gameObject()->getComponent<eng::SphereCollider>()->setEnabled(false);
  Probe* hidden = body("Hidden", {0, 0, 0}, false);
  hidden->gameObject()->setActive(false);
  // All three bodies share one position, so only the switched-off collider and the inactive object
  // can account for the empty trace.
  frames(2);
  EXPECT_TRUE(overlapTrace().empty());
}

}  // namespace
