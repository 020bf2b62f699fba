// Scenes: the build list, blocking and asynchronous loads, surviving objects, look-ups and templates.
#include "engine/support/probe.h"

namespace {

using probe::Probe;
using probe::trace;
using probe::traced;
using Strings = std::vector<std::string>;

class Scenes : public probe::EngineTest {
 protected:
  // The position in this list is the build index used below: Menu is 0, Level 1 and Order 2, so 3
  // is the first index past the end.
  Scenes() { engine.setBuildList({"Menu", "Level", "Order"}); }
  std::string loaded() const { return engine.activeScene() ? engine.activeScene()->name() : "<none>"; }
};

// Has no end of its own and stops when its owner is destroyed. The wait comes before the note, so
// starting it adds no tick; the first one follows the first frame.
eng::Routine tickEveryFrame(Probe* p) {
  for (;;) {
    co_await eng::NextFrame{};
    p->note("tick");
  }
}

TEST_F(Scenes, BlockingLoadsByNameOrIndexReplaceEveryLoadedSceneAtTheNextFrame) {
  engine.loadSceneNow("Menu");
  EXPECT_EQ(engine.activeScene()->buildIndex(), 0);
  Probe* menu = engine.findPath("Manager")->getComponent<Probe>();
  eng::Ref<Probe> menuRef(menu);
  // The delayed call and the routine are bait: if either outlived the scene, it would add a Ping
  // or a tick to the exact list of Manager entries checked below.
  menu->invoke("Ping", 0.5f);
  menu->startRoutine(tickEveryFrame(menu));
  // A second scene and an object created by code show that the load clears more than the scene
  // that came from a file.
  engine.createScene("Extra");
  engine.createObject("Loose");

  engine.loadScene("Level");
  EXPECT_EQ(loaded(), "Menu") << "a blocking load waits for the next frame";
  // Cleared after the request and before the frames, so the trace holds just what the switch
  // itself causes.
  trace().clear();
  frames(20);
  EXPECT_EQ(loaded(), "Level");
  EXPECT_EQ(engine.activeScene()->buildIndex(), 1);
  EXPECT_EQ(engine.scenes().size(), 1u) << "every loaded scene was replaced";
  EXPECT_EQ(engine.findPath("Loose"), nullptr);
  EXPECT_FALSE(menuRef);
  EXPECT_EQ(traced("Manager:"), (Strings{"Manager:disable", "Manager:destroy"}))
      << "the old scene's calls and routines went with it";
  EXPECT_EQ(traced("Level:create").size(), 1u);

  engine.loadScene(2);
  frame();
  EXPECT_EQ(loaded(), "Order");
}

TEST_F(Scenes, AFailedLoadKeepsTheLoadedSceneAndSaysWhy) {
  engine.loadSceneNow("Menu");
  const struct {
    std::function<void()> ask;
    const char* logged;
  } cases[] = {
      {[&] { engine.loadScene("Nowhere"); }, "scenes/Nowhere.json: file not found"},
      {[&] { engine.loadScene(3); }, "no scene at build index 3"},
      {[&] { engine.loadScene(-1); }, "no scene at build index -1"},
      {[&] { engine.loadScene("../Menu"); }, "content paths are relative to the content folder"},
  };
  Strings told;
  engine.onSceneLoadFailed([&](const std::string& why) { told.push_back(why); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    // Without this, a message from an earlier row could satisfy the log check of a later one.
    engine.log().clear();
    c.ask();
    // The requests above only queue; the log entry and the callback come when the frame runs.
    frame();
    EXPECT_EQ(loaded(), "Menu");
    EXPECT_NE(engine.findPath("Manager"), nullptr);
    EXPECT_TRUE(engine.log().contains(c.logged));
    // Has to be an ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(told.empty());
    EXPECT_NE(told.back().find(c.logged), std::string::npos) << told.back();
  }
  engine.loadSceneAsync("Nowhere");
  frames(10);
  EXPECT_EQ(told.back(), "scenes/Nowhere.json: file not found in the content folder");
  // Four from the table and one from the asynchronous load, which is counted and reported through
  // the same callback.
  EXPECT_EQ(engine.failedSceneLoads(), 5);
  EXPECT_EQ(told.size(), 5u);
  EXPECT_TRUE(traced("Manager:destroy").empty());
}

TEST_F(Scenes, EveryBuildListEntryIsCheckedAtOnce) {
  // An empty string means that no problem was found, here for the list set by the fixture.
  EXPECT_EQ(engine.checkBuildList(), "");
  const std::pair<Strings, const char*> cases[] = {
      {{}, "the build list names no scene"},
      {{"Menu", ""}, "entry 1 '': an empty scene name"},
      {{"Menu", "Level", "Menu"}, "entry 2 'Menu': listed twice"},
      {{"Menu", "StoryTwo"}, "entry 1 'StoryTwo': no scene file scenes/StoryTwo.json"},
      {{"Menu", "bad"}, "entry 1 'bad': no scene file scenes/bad.json"},  // a folder, not a file
      {{"../scenes/Menu"}, "entry 0 '../scenes/Menu': no scene file"},
  };
  for (const auto& [list, problem] : cases) {
    engine.setBuildList(list);
    // The message must start with the expected text, and entries count from 0: in Menu, Level,
    // Menu the repeat is entry 2.
    EXPECT_EQ(engine.checkBuildList().find(problem), 0u) << engine.checkBuildList();
  }
}

TEST_F(Scenes, AsyncLoadReportsProgressUpToExactlyNineTenthsThenActivatesWhenAllowed) {
  engine.loadSceneNow("Menu");
  auto op = engine.loadSceneAsync("Level");
  // Set before any frame runs, otherwise the load could activate the scene before the hold is in
  // place.
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress(), 0);
  float last = 0;
  for (int i = 0; i < 20; ++i) {
    frame();
    EXPECT_GE(op->progress(), last);
    EXPECT_LE(op->progress(), 0.9f);
    last = op->progress();
  }
  // Plain equality on purpose: a held load stops at the very value 0.9f, so code may compare
  // against it to learn that loading is finished.
  EXPECT_EQ(op->progress(), 0.9f) << "loaded and held";
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(loaded(), "Menu");
  EXPECT_TRUE(traced("Level:").empty()) << "nothing of a held scene runs";

  // Lifting the hold takes effect in the next frame, where the new scene is created and the old
  // one destroyed together.
  op->allowSceneActivation = true;
  frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(loaded(), "Level");
  EXPECT_EQ(traced("Level:create").size(), 1u);
  EXPECT_EQ(traced("Manager:destroy").size(), 1u);
}

TEST_F(Scenes, AsyncLoadByIndexActivatesByDefaultAndABadOneFailsWithAMessage) {
  auto op = engine.loadSceneAsync(1);
  // Waits for up to ten frames rather than a fixed number, so the test doesn't depend on how many
  // frames a load takes.
  for (int i = 0; i < 10 && !op->isDone(); ++i) frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(loaded(), "Level");

  auto bad = engine.loadSceneAsync(9);
  auto missing = engine.loadSceneAsync("Nowhere");
  frames(10);
  // A failed load never counts as done, so code that waits for isDone() alone would wait for ever;
  // the reason is found in the log.
  EXPECT_FALSE(bad->isDone());
  EXPECT_FALSE(missing->isDone());
  EXPECT_EQ(loaded(), "Level");
  EXPECT_TRUE(engine.log().contains("no scene at build index 9"));
  EXPECT_TRUE(engine.log().contains("scenes/Nowhere.json"));
}

TEST_F(Scenes, SurvivorsKeepTheirPendingCallsAndRoutinesAcrossSceneChanges) {
  engine.loadSceneNow("Menu");
  Probe* keeper = probeOn("Keeper");
  probeOn("Saddlebag", keeper->gameObject());
  Probe* local = engine.findPath("Manager")->getComponent<Probe>();
  // Only the parent is handed over, and its child comes along: both are still there after the
  // change.
  engine.dontDestroyOnLoad(keeper->gameObject());
  keeper->invoke("Ping", 0.2f);
  // The same call on an object that stays behind is the counterpart: it must vanish with its scene
  // while the survivor's still arrives.
  local->invoke("Ping", 0.2f);
  keeper->startRoutine(tickEveryFrame(keeper));

  engine.loadScene("Level");
  trace().clear();
  frames(10);
  ASSERT_EQ(engine.scenes().size(), 2u);
  EXPECT_EQ(engine.scenes().back(), engine.findPath("Keeper")->scene()) << "the persistent scene is listed last";
  EXPECT_NE(engine.findPath("Keeper/Saddlebag"), nullptr);
  EXPECT_EQ(traced("Keeper:Ping").size(), 1u);
  // Ten frames give ten ticks, and the first of them is the one that changes the scene, so the
  // switch costs the routine no step.
  EXPECT_EQ(traced("Keeper:tick").size(), 10u);
  EXPECT_TRUE(traced("Keeper:destroy").empty());
  EXPECT_TRUE(traced("Saddlebag:destroy").empty());
  EXPECT_TRUE(traced("Manager:Ping").empty());
}

TEST_F(Scenes, LookUpsSeeOnlyActiveObjectsAndEnabledBehaviours) {
  engine.loadSceneNow("Menu");
  EXPECT_EQ(engine.findFirst<Probe>()->label, "menu");
  engine.findPath("Manager")->setActive(false);
  EXPECT_EQ(engine.findFirst<Probe>()->label, "troll") << "the disabled one in between is skipped";
  // The look-up by name returns a base pointer. The cast is sound because the name asked for is
  // the one Probe is registered under.
  EXPECT_EQ(static_cast<Probe*>(engine.findFirstByType("Probe"))->label, "troll");
  EXPECT_EQ(engine.findFirstByType("Button"), nullptr);

  Strings enemies;
  for (auto* o : engine.findWithTag("Enemy")) enemies.push_back(o->name);
  EXPECT_EQ(enemies, (Strings{"Orc", "Troll"}));
  // No frame runs between this call and the look-up, so the object drops out of tag searches as
  // soon as destroy is called, taking the count from 2 to 1.
  engine.destroy(engine.findPath("Enemies/Orc"));
  EXPECT_EQ(engine.findWithTag("Enemy").size(), 1u) << "an object on its way out is not found";
  EXPECT_NE(engine.findPath("Enemies/Camp/Guard"), nullptr) << "a path finds inactive objects too";
  EXPECT_EQ(engine.findPath("Enemies/Nobody"), nullptr);
}

// Where a template's root stands when its creation hook runs.
class Placer : public eng::Behaviour {
 public:
  // Static because the component is created by the engine from the template, leaving the test no
  // instance to ask beforehand.
  static inline eng::Vec3 seenAt;
  void onCreate() override { seenAt = gameObject()->worldPosition(); }
};

TEST_F(Scenes, TemplatesAreInstantiatedInPlaceWithTheirHooksRunAtOnce) {
  // Must come before the template is loaded, since a component type that isn't registered makes
  // the whole file fail.
  engine.types().add<Placer>("Placer");
  engine.loadSceneNow("Level");
  auto tpl = engine.assets().loadTemplate("templates/horse.json");
  eng::GameObject* horse = engine.instantiate(tpl, {3, 0, -2}, {0, 90, 0});
  ASSERT_NE(horse, nullptr);
  EXPECT_EQ(Placer::seenAt, (eng::Vec3{3, 0, -2})) << "placed before its hooks run";
  // No frame has run yet, so create and enable happen inside instantiate, while start waits for
  // the next frame.
  EXPECT_EQ(traced("Saddle:"), (Strings{"Saddle:create", "Saddle:enable"}));
  eng::Vec3 rot = horse->worldRotation();
  EXPECT_NEAR(rot.y, 90, 1e-3);
  eng::Vec3 saddle = horse->child("Saddle")->worldPosition();
  // A turn about the y axis leaves heights alone, so the saddle stays at 1 despite the 90 degrees;
  // the tolerance allows for rounding in the rotation.
  EXPECT_NEAR(saddle.y, 1, 1e-5);
  EXPECT_EQ(horse->child("Saddle")->getComponent<Probe>()->other.get(), horse->child("Reins"))
      << "ids inside a template resolve to its own instance";
  EXPECT_EQ(horse->scene(), engine.activeScene());

  eng::GameObject* second = engine.instantiate(tpl, {0, 0, 0}, {0, 0, 0}, horse);
  EXPECT_EQ(second->parent(), horse);
  EXPECT_NE(second->child("Reins"), horse->child("Reins"));
  frame();
  // One start for each of the two instances. The exact list above shows that the first had not
  // started before this frame.
  EXPECT_EQ(traced("Saddle:start").size(), 2u);

  // A null template is reported in the log and gives null, without an exception.
  EXPECT_EQ(engine.instantiate(nullptr, {0, 0, 0}, {0, 0, 0}), nullptr);
  EXPECT_TRUE(engine.log().contains("instantiate: no template"));
}

// Needs no members, because the test compares addresses to tell whether the same instance came
// back.
struct SharedService : eng::Behaviour {};

TEST_F(Scenes, AServiceIsMadeOnceInThePersistentSceneAndOutlivesSceneChanges) {
  engine.loadSceneNow("Level");
  // The first request creates the service and later ones return it. The reference can be kept
  // across the scene load below because its object lives in the persistent scene.
  SharedService& first = engine.service<SharedService>("Registry");
  EXPECT_EQ(&engine.service<SharedService>("Registry"), &first);
  engine.loadSceneNow("Menu");
  EXPECT_EQ(&engine.service<SharedService>("Registry"), &first);
  EXPECT_EQ(first.gameObject()->scene(), engine.scenes().back()) << "the persistent scene";
}

}  // namespace
