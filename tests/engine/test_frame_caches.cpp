// What the frame loop's caches (active state, per-hook lists, tag index) must not change: hooks
// seen in the frame a hierarchy change happens in, and look-ups by tag after run-time changes.
#include "engine/support/probe.h"

namespace {

using probe::Probe;
using probe::trace;
using probe::traced;
using Strings = std::vector<std::string>;

// Changes activity, parents and lifetime in the middle of a frame, then compares the hooks each
// object got with those it should still get in that frame. These tests build a scene, run a frame
// to settle it, plant one change in A's update hook through inUpdateOf, clear the trace and step.
// Creation order decides the results: objects made before A have had their update when the change
// comes, those made after it have not. Tag look-ups are checked between frames instead, against
// the order of the scene tree.
class FrameCaches : public probe::EngineTest {
 protected:
  // Runs `action` in A's per-frame hook on the next frame only.
  void inUpdateOf(Probe* a, std::function<void()> action) {
    // The flag lives in the stored closure, hence mutable. A second inUpdateOf on the same Probe
    // replaces the closure, so its action gets a fresh flag and runs once as well.
    a->act["update"] = [action, done = false](Probe&) mutable {
      if (!done) action();
      done = true;
    };
  }
  // The hooks `name` got in the last frame.
  Strings lastFrame(const std::string& name) {
    // This steps a new frame itself: calling it moves the scene on and discards the entries
    // gathered so far.
    trace().clear();
    frame();
    return traced(name + ":");
  }
};

struct UpdateOnly : eng::Behaviour {
  void onUpdate() override { ++updates; }
  int updates = 0;
};
struct PrivateLate : eng::Behaviour {
 private:
  void onLateUpdate() override {}
};
// Gets its update hook from UpdateOnly and adds only the GUI hook, to show that the mask also
// counts an override made in a class between it and Behaviour.
struct UpdateAndGui : UpdateOnly {
  void onGui(eng::Gui&) override {}
};

TEST_F(FrameCaches, AHookListHoldsWhatTheTypeOverridesThroughAnyBase) {
  using eng::Hook;
  using eng::hookBit;
  static_assert(eng::hookMaskOf<UpdateOnly>() == hookBit(Hook::Update));
  static_assert(eng::hookMaskOf<PrivateLate>() == hookBit(Hook::LateUpdate), "a private override counts");
  static_assert(eng::hookMaskOf<UpdateAndGui>() == (hookBit(Hook::Update) | hookBit(Hook::Gui)));
  // The collider overrides no hook, so its mask is empty.
  static_assert(eng::hookMaskOf<eng::SphereCollider>() == 0);
  static_assert(eng::hookMaskOf<Probe>() == eng::kAllHooks);
  EXPECT_EQ(engine.types().find<Probe>()->hooks, eng::kAllHooks) << "scene files take the registry's mask";

  // A behaviour without a start hook still starts, and that is what lets its per-frame hook run.
  eng::GameObject* o = engine.createObject("O");
  auto* u = o->addComponent<UpdateOnly>();
  frames(2);
  EXPECT_EQ(u->updates, 2);
  o->setActive(false);
  frame();
  // The count staying at 2 shows that the deactivated object was passed over in the third frame.
  EXPECT_EQ(u->updates, 2);
}

TEST_F(FrameCaches, AnObjectActivatedByItsParentMidFrameFollowsCreationOrder) {
  eng::GameObject* parent = engine.createObject("Parent");
  probeOn("Before", parent);
  Probe* a = probeOn("A");
  probeOn("After", parent);
  eng::GameObject* hidden = engine.createObject("Hidden");
  // Switched off before Fresh is added, so Fresh gets neither create nor enable yet.
  hidden->setActive(false);
  Probe* fresh = probeOn("Fresh", hidden);  // never active yet
  frame();
  // The parent goes off before Fresh moves under it; otherwise the move itself would activate
  // Fresh, ahead of the frame under test.
  parent->setActive(false);
  fresh->gameObject()->setParent(parent);

  inUpdateOf(a, [&] { parent->setActive(true); });
  trace().clear();
  frame();
  EXPECT_EQ(traced("Before:"), (Strings{"Before:enable", "Before:late"})) << "its turn to update had passed";
  EXPECT_EQ(traced("After:"), (Strings{"After:enable", "After:update", "After:late"}));
  EXPECT_EQ(traced("Fresh:"), (Strings{"Fresh:create", "Fresh:enable"})) << "made active this frame: acts next frame";
  // Start comes first, then the two fixed steps this third frame holds, then the per-frame hooks.
  EXPECT_EQ(lastFrame("Fresh"), (Strings{"Fresh:start", "Fresh:fixed", "Fresh:fixed", "Fresh:update", "Fresh:late"}));
}

TEST_F(FrameCaches, ABehaviourEnabledInAnothersHookRunsPerTodaysRules) {
  Probe* a = probeOn("A");
  Probe* started = probeOn("Started");
  Probe* unstarted = probeOn("Unstarted");
  // Disabled before the first frame, it misses the start pass. Started is disabled only after that
  // frame and so has its start behind it, which is why the same setEnabled(true) lets it update at
  // once.
  unstarted->setEnabled(false);
  frame();
  started->setEnabled(false);

  inUpdateOf(a, [&] {
    started->setEnabled(true);
    unstarted->setEnabled(true);
  });
  trace().clear();
  frame();
  EXPECT_EQ(traced("Started:"), (Strings{"Started:enable", "Started:update", "Started:late"}));
  EXPECT_EQ(traced("Unstarted:"), (Strings{"Unstarted:enable"})) << "it starts at the next frame's start pass";
  EXPECT_EQ(lastFrame("Unstarted"),
            (Strings{"Unstarted:start", "Unstarted:fixed", "Unstarted:fixed", "Unstarted:update", "Unstarted:late"}));
}

TEST_F(FrameCaches, ReparentingOrDestroyingMidFrameIsSeenAtOnceDownTheTree) {
  eng::GameObject* hidden = engine.createObject("Hidden");
  hidden->setActive(false);
  Probe* a = probeOn("A");
  Probe* moved = probeOn("Moved");
  Probe* grandchild = probeOn("Grandchild", moved->gameObject());
  Probe* doomed = probeOn("Doomed");
  frame();

  inUpdateOf(a, [&] {
    // Hidden is inactive, so the move switches off Moved and its child before their turn to
    // update: both show disable after the fixed steps, with no update or late.
    moved->gameObject()->setParent(hidden);
    engine.destroy(doomed->gameObject());
  });
  trace().clear();
  frame();
  // (This frame runs two fixed steps, before the per-frame hooks.)
  EXPECT_EQ(traced("Moved:"), (Strings{"Moved:fixed", "Moved:fixed", "Moved:disable"}));
  EXPECT_EQ(traced("Grandchild:"), (Strings{"Grandchild:fixed", "Grandchild:fixed", "Grandchild:disable"}));
  // Grandchild's own switches were never touched; it is off only through its ancestors.
  EXPECT_FALSE(grandchild->isActiveAndEnabled());
  EXPECT_EQ(traced("Doomed:"),
            (Strings{"Doomed:fixed", "Doomed:fixed", "Doomed:update", "Doomed:late", "Doomed:disable", "Doomed:destroy"}))
      << "destruction waits for the end of the frame";

  // Back under an active root, the subtree runs again in the same frame's later passes.
  inUpdateOf(a, [&] { moved->gameObject()->setParentKeepingWorld(nullptr); });
  trace().clear();
  frame();
  // No fixed entries: the fixed steps had run while the subtree was still off. Update is there
  // because A comes earlier in creation order.
  EXPECT_EQ(traced("Grandchild:"), (Strings{"Grandchild:enable", "Grandchild:update", "Grandchild:late"}));
}

TEST_F(FrameCaches, LookUpsByTagFollowRunTimeChangesInSceneOrder) {
  eng::GameObject* first = engine.createObject("First");
  eng::GameObject* box = engine.createObject("Box");
  eng::GameObject* inner = engine.createObject("Inner", box);
  eng::GameObject* last = engine.createObject("Last");
  auto names = [&](const std::string& tag) {
    Strings out;
    for (auto* o : engine.findWithTag(tag)) out.push_back(o->name);
    return out;
  };
  // Tagged in another order than the scene's.
  last->setTag("Enemy");
  inner->setTag("Enemy");
  first->setTag("Enemy");
  // Scene order goes down the tree, so Inner, a child of Box, comes before Last, although the tags
  // were set in the order Last, Inner, First.
  EXPECT_EQ(names("Enemy"), (Strings{"First", "Inner", "Last"}));

  first->setTag("Player");
  EXPECT_EQ(names("Enemy"), (Strings{"Inner", "Last"})) << "no longer under the old tag";
  EXPECT_EQ(names("Player"), (Strings{"First"}));

  box->setActive(false);
  EXPECT_EQ(names("Enemy"), (Strings{"Last"})) << "a parent's switch hides its children";
  box->setActive(true);
  // The tag stays the same here; only the place in the tree changes, and the result order has to
  // follow it.
  inner->setParent(nullptr);
  EXPECT_EQ(names("Enemy"), (Strings{"Last", "Inner"})) << "a new root comes last";

  engine.destroy(last);
  // No frame has run since destroy(), so the look-up must leave out an object whose destruction is
  // still pending.
  EXPECT_EQ(names("Enemy"), (Strings{"Inner"})) << "an object on its way out is not found";
  frame();
  // Now Last has really been destroyed, and the look-up must not bring it back.
  EXPECT_EQ(names("Enemy"), (Strings{"Inner"}));
  // Box is the one object here that was never given a tag, and "Untagged" finds it.
  EXPECT_TRUE(names("Untagged").size() == 1 && names("Untagged")[0] == "Box");
  EXPECT_TRUE(names("Nobody").empty());
}

}  // namespace
