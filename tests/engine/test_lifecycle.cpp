// Behaviour hooks: when each one runs, what the enabled switch gates, and destruction.
#include "engine/support/probe.h"

namespace {

using probe::Probe;
using probe::trace;
using probe::traced;
using Strings = std::vector<std::string>;

// Each test arranges probes on objects, drives the engine a frame at a time, and compares the log
// of "object:hook" entries that the probes leave behind. The log keeps growing until it is
// cleared, so tests clear it after setup when they compare the whole of it. Create, enable and
// disable are expected as soon as a switch is thrown. Start and the per-frame hooks need a frame
// to run, and destruction waits for the end of one.
class Lifecycle : public probe::EngineTest {};

TEST_F(Lifecycle, CreationWaitsForTheFirstActivationAndEnableFollowsEveryActivation) {
  eng::GameObject* parent = engine.createObject("Parent");
  parent->setActive(false);
  Probe* p = probeOn("Kid", parent);
  EXPECT_TRUE(trace().empty()) << "nothing runs under an inactive parent";
  EXPECT_FALSE(p->created());

  parent->setActive(true);
  EXPECT_EQ(trace(), (Strings{"Kid:create", "Kid:enable"}));
  parent->setActive(false);
  parent->setActive(true);
  frames(2);
  // Create appears once although the object was activated twice, and start waits for the first
  // frame. That frame holds one fixed step and the next holds two, because frame time left over
  // from the first carries into the second.
  EXPECT_EQ(trace(), (Strings{"Kid:create", "Kid:enable", "Kid:disable", "Kid:enable", "Kid:start", "Kid:fixed",
                              "Kid:update", "Kid:late", "Kid:fixed", "Kid:fixed", "Kid:update", "Kid:late"}));
}

TEST_F(Lifecycle, EnabledSwitchGatesStartFrameAndFixedHooksOnly) {
  eng::GameObject* o = engine.createObject("A");
  o->setActive(false);
  Probe* p = o->addComponent<Probe>();
  // Switched off while the object is still inactive, so that activation finds it disabled and no
  // enable entry appears.
  p->setEnabled(false);
  o->setActive(true);
  frames(3);
  EXPECT_EQ(trace(), (Strings{"A:create"})) << "a disabled behaviour is created but neither started nor updated";

  trace().clear();
  p->setEnabled(true);
  EXPECT_EQ(trace(), (Strings{"A:enable"}));
  frame();
  // The single fixed entry depends on how many frames ran before, since some frames hold two
  // steps; adding or removing a frame above can change this list.
  EXPECT_EQ(trace(), (Strings{"A:enable", "A:start", "A:fixed", "A:update", "A:late"}));

  trace().clear();
  p->setEnabled(false);
  frames(2);
  EXPECT_EQ(trace(), (Strings{"A:disable"}));
  p->setEnabled(true);
  frame();
  EXPECT_TRUE(traced("A:start").empty()) << "start runs once only";
  EXPECT_EQ(traced("A:update").size(), 1u);
}

TEST_F(Lifecycle, TheGuiPassReachesStartedEnabledBehavioursOnly) {
  struct NullGui : eng::Gui {
    void label(float, float, float, float, const std::string&, const eng::GuiStyle&) override {}
  } gui;
  probeOn("Shown");
  probeOn("Off")->setEnabled(false);
  // Both Off and Hidden are switched off before any frame, so neither ever starts.
  probeOn("Hidden")->gameObject()->setActive(false);
  engine.drawGui(gui);
  EXPECT_TRUE(traced("Shown:gui").empty()) << "not before its start hook";
  frame();
  trace().clear();
  engine.drawGui(gui);
  EXPECT_EQ(trace(), (Strings{"Shown:gui"}));
}

TEST_F(Lifecycle, FocusChangesReachStartedEnabledBehavioursOnly) {
  probeOn("Shown");
  probeOn("Off")->setEnabled(false);
  probeOn("Hidden")->gameObject()->setActive(false);
  engine.applicationFocus(false);
  EXPECT_TRUE(traced("Shown:blur").empty()) << "not before its start hook";
  frame();
  trace().clear();
  engine.applicationFocus(false);
  engine.applicationFocus(true);
  EXPECT_EQ(trace(), (Strings{"Shown:blur", "Shown:focus"}));
}

TEST_F(Lifecycle, TogglingEnabledOnAnInactiveObjectRunsNoHook) {
  eng::GameObject* o = engine.createObject("A");
  Probe* p = o->addComponent<Probe>();
  o->setActive(false);
  trace().clear();
  p->setEnabled(false);
  p->setEnabled(true);
  EXPECT_TRUE(trace().empty());
  o->setActive(true);
  EXPECT_EQ(trace(), (Strings{"A:enable"}));
}

TEST_F(Lifecycle, PerFrameHooksRunInCreationOrderAcrossDestructionAndNewcomers) {
  // Returns the update entries in order and empties the whole log, so each call covers just what
  // happened since the previous one.
  auto updates = [] {
    Strings out;
    for (auto& t : trace())
      if (t.ends_with(":update")) out.push_back(t);
    trace().clear();
    return out;
  };
  // Deliberately not alphabetical, so that an order by name would fail.
  for (auto name : {"C", "A", "B"}) probeOn(name);
  frame();
  EXPECT_EQ(updates(), (Strings{"C:update", "A:update", "B:update"}));

  engine.destroy(engine.findPath("A"));
  frame();
  probeOn("D");
  // Called for its clearing alone: A was still alive during the frame that removed it, and that
  // frame's entries must not reach the next check.
  updates();
  frame();
  EXPECT_EQ(updates(), (Strings{"C:update", "B:update", "D:update"}));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndReachesTheWholeSubtree) {
  Probe* root = probeOn("Root");
  Probe* kid = probeOn("Kid", root->gameObject());
  Probe* sleeper = probeOn("Sleeper", root->gameObject());
  sleeper->gameObject()->setActive(false);  // created, then deactivated: destroy without disable
  eng::GameObject* never = engine.createObject("Never", root->gameObject());
  never->setActive(false);
  never->addComponent<Probe>();  // never active: no hook at all
  Probe* watcher = probeOn("Watcher");
  eng::Ref<Probe> rootRef(root), kidRef(kid);
  eng::Ref<eng::GameObject> objRef(root->gameObject());
  frame();

  bool seenInLate = false;
  // Watcher was created last, so Root and Kid have already had their update when this runs.
  watcher->act["update"] = [&](Probe&) { engine.destroy(objRef.get()); };
  watcher->act["late"] = [&](Probe&) { seenInLate = objRef && engine.findPath("Root/Kid") != nullptr; };
  trace().clear();
  frame();
  EXPECT_TRUE(seenInLate) << "the object lives until the end of the frame";
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(kidRef);
  EXPECT_EQ(engine.findPath("Root"), nullptr);
  Strings endOfFrame(trace().end() - 5, trace().end());
  // Disable goes through the whole subtree, parent first, before the first destroy. Sleeper was
  // already inactive and so gets destroy alone.
  EXPECT_EQ(endOfFrame, (Strings{"Root:disable", "Kid:disable", "Root:destroy", "Kid:destroy", "Sleeper:destroy"}));
  EXPECT_TRUE(traced("Never:").empty());
  EXPECT_EQ(traced("Root:update").size(), 1u) << "it still ran its own frame";
}

TEST_F(Lifecycle, DestroyAfterADelayCountsGameSeconds) {
  Probe* p = probeOn("Bomb");
  eng::Ref<eng::GameObject> ref(p->gameObject());
  engine.destroy(p->gameObject(), 0.5f);
  frames(14);  // 0.467 s
  EXPECT_TRUE(ref);
  // Were these ten frames counted, the total would be 24 frames, or 0.8 s, well past the delay.
  engine.setTimeScale(0);
  frames(10);
  EXPECT_TRUE(ref) << "a paused world does not count down";
  engine.setTimeScale(1);
  frame();  // 0.5 s
  EXPECT_FALSE(ref);
  EXPECT_EQ(traced("Bomb:destroy").size(), 1u);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
  Probe* p = probeOn("Holder");
  eng::Ref<Probe> ref(p);
  engine.destroy(p);
  EXPECT_TRUE(ref);
  frame();
  EXPECT_FALSE(ref);
  ASSERT_NE(engine.findPath("Holder"), nullptr);
  EXPECT_TRUE(engine.findPath("Holder")->components().empty());
  EXPECT_EQ(traced("Holder:disable").size(), 1u);
  EXPECT_EQ(traced("Holder:destroy").size(), 1u);
}

TEST_F(Lifecycle, DestroyingTwiceOrAParentAndItsChildRunsHooksOnce) {
  Probe* parent = probeOn("P");
  Probe* kid = probeOn("K", parent->gameObject());
  engine.destroy(kid->gameObject());
  engine.destroy(parent->gameObject());
  engine.destroy(parent->gameObject());
  // The 0.1 s delay runs out after about three frames, when P is already gone; five frames carry
  // the test beyond that point.
  engine.destroy(parent->gameObject(), 0.1f);
  frames(5);
  EXPECT_EQ(traced("P:destroy").size(), 1u);
  EXPECT_EQ(traced("K:destroy").size(), 1u);
}

TEST_F(Lifecycle, AddingABehaviourToALiveObjectRunsItsHooksAtOnce) {
  eng::GameObject* o = engine.createObject("Live");
  frame();
  o->addComponent<Probe>();
  EXPECT_EQ(trace(), (Strings{"Live:create", "Live:enable"}));
  frame();
  EXPECT_EQ(traced("Live:start").size(), 1u);
}

TEST_F(Lifecycle, ACreationHookThatHidesItsObjectGetsNeitherEnableNorDisable) {
  eng::GameObject* o = engine.createObject("Shy");
  // Kept inactive so that the create hook does not run inside addComponent, before its action is
  // set.
  o->setActive(false);
  auto* p = o->addComponent<Probe>();
  p->act["create"] = [](Probe& self) { self.gameObject()->setActive(false); };
  o->setActive(true);
  EXPECT_EQ(trace(), (Strings{"Shy:create"}));
  p->act.clear();
  // Creation is already done, so this activation gives enable alone, and the disable after it has
  // an enable to match.
  o->setActive(true);
  o->setActive(false);
  EXPECT_EQ(trace(), (Strings{"Shy:create", "Shy:enable", "Shy:disable"}));
}

}  // namespace
