// Delayed calls by method name and timed routines: when they run, and when they are dropped.
#include "engine/support/probe.h"

namespace {

using probe::Probe;
using probe::trace;
using probe::traced;
using Strings = std::vector<std::string>;

// Exercises the two ways a behaviour can put work off: invoke(), which calls a registered method
// by name after a delay, and routines, coroutines that resume after NextFrame or WaitSeconds. The
// tests schedule work on a Probe, step the engine by hand and read the shared trace to see what
// ran and when. Both count game time, so a time scale of zero holds delays and timed waits. They
// differ in what ends them: a delayed call survives deactivation of its object, a routine does
// not.
class DelayedCalls : public probe::EngineTest {};

TEST_F(DelayedCalls, RunWhenDueInDueOrderOnGameTime) {
  Probe* p = probeOn("P");
  p->invoke("Pong", 0.2f);
  p->invoke("Ping", 0.1f);
  // Its outcome is checked through the log below, since the prefix "P:P" would not match a
  // "P:SetFlag" entry.
  p->invoke("SetFlag", 0.2f);  // needs an argument: cannot be called by name
  // Two frames make 0.067 s, still short of the earliest delay.
  frames(2);
  EXPECT_TRUE(traced("P:P").empty());
  frame();  // 0.1 s
  EXPECT_EQ(traced("P:P"), (Strings{"P:Ping"}));
  engine.setTimeScale(0);
  // Thirty frames would be a full second of game time if the scale were not zero, far past the 0.2
  // s calls.
  frames(30);
  EXPECT_EQ(traced("P:P").size(), 1u) << "paused game time holds every call";
  engine.setTimeScale(1);
  // The step is capped at 1/3 s, which still takes game time from 0.1 s to about 0.43 s.
  engine.step(0.5f);  // both the 0.2 s calls come due in one frame: in the order they were asked
  EXPECT_EQ(traced("P:P"), (Strings{"P:Ping", "P:Pong"}));
  EXPECT_TRUE(engine.log().contains("delayed call 'SetFlag'"));
  EXPECT_FALSE(p->isInvoking("Pong"));
}

TEST_F(DelayedCalls, DueOrderBeatsRequestOrderWithinOneFrame) {
  Probe* p = probeOn("P");
  p->invoke("Pong", 0.3f);
  p->invoke("Ping", 0.25f);
  // One step passes both 0.25 s and 0.3 s, so the due times alone put Ping first, although it was
  // asked for second.
  engine.step(0.33f);
  EXPECT_EQ(traced("P:P"), (Strings{"P:Ping", "P:Pong"}));
}

TEST_F(DelayedCalls, StillRunWhenDisabledOrInactiveButDroppedWithTheirBehaviour) {
  Probe* disabled = probeOn("Disabled");
  Probe* inactive = probeOn("Inactive");
  Probe* doomed = probeOn("Doomed");
  Probe* doomedComponent = probeOn("Stripped");
  // All four calls are pending before anything changes, so the lines below act on calls already
  // queued.
  for (Probe* p : {disabled, inactive, doomed, doomedComponent}) p->invoke("Ping", 0.1f);
  disabled->setEnabled(false);
  inactive->gameObject()->setActive(false);
  engine.destroy(doomed->gameObject());
  // Only the component goes here and its object stays, whereas Doomed loses the whole object.
  // Either way the pending call must go too, without an error in the log.
  engine.destroy(doomedComponent);
  // Four frames reach 0.133 s. The destructions take effect at the end of the first, well before
  // the calls are due at 0.1 s.
  frames(4);
  EXPECT_EQ(traced("Disabled:Ping").size(), 1u);
  EXPECT_EQ(traced("Inactive:Ping").size(), 1u);
  EXPECT_TRUE(traced("Doomed:Ping").empty());
  EXPECT_TRUE(traced("Stripped:Ping").empty());
  EXPECT_FALSE(engine.log().contains("[error]"));
}

TEST_F(DelayedCalls, CancelByNameDropsEveryCallOfThatNameOnThatBehaviourOnly) {
  Probe* a = probeOn("A");
  Probe* b = probeOn("B");
  a->invoke("Ping", 0.1f);
  a->invoke("Ping", 0.2f);
  a->invoke("Pong", 0.1f);
  b->invoke("Ping", 0.1f);
  EXPECT_TRUE(a->isInvoking("Ping"));
  a->cancelInvoke("Ping");
  EXPECT_FALSE(a->isInvoking("Ping"));
  EXPECT_TRUE(a->isInvoking("Pong"));
  // Ten frames reach 0.33 s, so the second cancelled Ping, due at 0.2 s, would also show if it had
  // survived.
  frames(10);
  EXPECT_EQ(traced("A:P"), (Strings{"A:Pong"}));
  EXPECT_EQ(traced("B:P"), (Strings{"B:Ping"}));
}

TEST_F(DelayedCalls, AZeroDelayAskedInAPerFrameHookRunsLaterThatFrame) {
  Probe* p = probeOn("P");
  p->act["update"] = [](Probe& self) {
    self.act.erase("update");
    self.invoke("Ping", 0);
  };
  frame();
  EXPECT_EQ(trace().back(), "P:late");
  // Ping directly before the closing late hook places the delayed calls between the per-frame and
  // the late hooks.
  EXPECT_EQ(trace()[trace().size() - 2], "P:Ping");
}

class Routines : public probe::EngineTest {};

// Has no end of its own, so it stops only when the engine drops it. Each resumption uses p, so it
// must not be resumed once p is gone.
eng::Routine everyFrame(Probe* p) {
  for (;;) {
    p->note("tick");
    co_await eng::NextFrame{};
  }
}

eng::Routine waitThenNote(Probe* p, float seconds) {
  p->note("begin");
  co_await eng::WaitSeconds{seconds};
  p->note("waited");
}

TEST_F(Routines, NextFrameResumesAfterThePerFrameHooksOfTheNextFrame) {
  Probe* p = probeOn("P");
  // Gets create, enable, start and the single fixed step of the first frame out of the way; the
  // two frames compared below then hold two fixed steps each.
  frame();
  p->act["update"] = [](Probe& self) {
    self.act.erase("update");
    self.startRoutine(everyFrame(&self));
  };
  trace().clear();
  frame();
  EXPECT_EQ(trace(), (Strings{"P:fixed", "P:fixed", "P:update", "P:tick", "P:late"}))
      << "it runs at once up to its first wait";
  // After this clear, the next tick can only come from a resumption, not from startRoutine.
  trace().clear();
  frame();
  EXPECT_EQ(trace(), (Strings{"P:fixed", "P:fixed", "P:update", "P:tick", "P:late"}));
}

TEST_F(Routines, WaitSecondsCountsGameTimeFromTheEndOfTheFrame) {
  Probe* p = probeOn("P");
  p->startRoutine(waitThenNote(p, 0.1f));
  frames(2);
  EXPECT_TRUE(traced("P:waited").empty());
  frame();  // 0.1 s
  EXPECT_EQ(traced("P:waited").size(), 1u);

  trace().clear();
  p->startRoutine(waitThenNote(p, 0));
  EXPECT_EQ(trace(), (Strings{"P:begin"}));
  frame();
  EXPECT_EQ(traced("P:waited").size(), 1u) << "a zero wait resumes in the next frame";

  trace().clear();
  engine.setTimeScale(0);
  p->startRoutine(waitThenNote(p, 0.05f));
  frames(20);
  EXPECT_TRUE(traced("P:waited").empty()) << "a paused world does not count down";
  engine.setTimeScale(1);
  // Two frames give 0.067 s, enough for the 0.05 s wait only because counting starts again where
  // the pause held it.
  frames(2);
  EXPECT_EQ(traced("P:waited").size(), 1u);
}

TEST_F(Routines, KeepRunningWhileDisabledAndStopForGoodWhenDeactivatedOrDestroyed) {
  Probe* p = probeOn("P");
  p->startRoutine(everyFrame(p));
  p->setEnabled(false);
  engine.setTimeScale(0);
  // Drops the tick made inside startRoutine, so the three counted below come from the three
  // frames.
  trace().clear();
  frames(3);
  EXPECT_EQ(traced("P:tick").size(), 3u) << "waiting a frame goes on while disabled and paused";
  engine.setTimeScale(1);

  // Off and on again with no frame between: the routine must be dropped by the deactivation
  // itself, not by a later pass that would find the object active.
  p->gameObject()->setActive(false);
  p->gameObject()->setActive(true);
  p->setEnabled(true);
  trace().clear();
  frames(3);
  EXPECT_TRUE(traced("P:tick").empty()) << "reactivation does not bring it back";

  Probe* q = probeOn("Q");
  q->startRoutine(everyFrame(q));
  engine.destroy(q->gameObject());
  trace().clear();
  frame();
  EXPECT_EQ(traced("Q:tick").size(), 1u) << "routines run before the frame's destructions";
  trace().clear();
  frames(3);
  EXPECT_TRUE(traced("Q:tick").empty());
}

eng::Routine deactivateSelf(Probe* p) {
  // Puts the deactivation inside the engine's own resumption of this routine, rather than inside
  // startRoutine.
  co_await eng::NextFrame{};
  p->gameObject()->setActive(false);
  p->note("after");  // the routine finishes its step, then is gone
  co_await eng::NextFrame{};
  p->note("never");
}

TEST_F(Routines, ARoutineThatDeactivatesItsOwnObjectEndsSafely) {
  Probe* p = probeOn("P");
  p->startRoutine(deactivateSelf(p));
  // The first frame resumes the routine and deactivates the object; the other two would bring out
  // "never" if it were still waiting.
  frames(3);
  EXPECT_EQ(traced("P:after").size(), 1u);
  EXPECT_TRUE(traced("P:never").empty());
}

TEST_F(Routines, StopAllEndsOnlyThatBehavioursRoutinesAndInactiveObjectsCannotStartOne) {
  Probe* a = probeOn("A");
  Probe* b = probeOn("B");
  a->startRoutine(everyFrame(a));
  b->startRoutine(everyFrame(b));
  a->stopAllRoutines();
  trace().clear();
  frames(2);
  EXPECT_TRUE(traced("A:tick").empty());
  EXPECT_EQ(traced("B:tick").size(), 2u);

  b->gameObject()->setActive(false);
  trace().clear();
  // A routine that started would tick at once, so the empty trace proves the refusal without
  // stepping a frame.
  b->startRoutine(everyFrame(b));
  EXPECT_TRUE(traced("B:tick").empty());
  EXPECT_TRUE(engine.log().contains("cannot start on an inactive object"));
}

}  // namespace
