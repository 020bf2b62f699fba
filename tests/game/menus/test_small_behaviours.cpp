// Tutorials on their timer, the top bar and tips texts, blinking graphics and the frame-time label,
// each on a small scene built in code.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/prefs_store.h"
#include "engine/renderer.h"
#include "game/menus/gun_textures.h"
#include "game/menus/presentation.h"
#include "game/menus/top_bar.h"
#include "game/profile/prefs_manager.h"
#include "game/register.h"
#include "support/fresh_dir.h"

namespace {

namespace fs = std::filesystem;
using game::PrefsManager;

// Gives each test a new engine with the game types registered, a preferences store in a fresh
// folder and an empty scene. Tests build inactive objects with hidden(), fill in their fields,
// activate them to run the hooks, then step time with frames(), where 30 frames make one second.
class SmallTest : public ::testing::Test {
 public:
  void SetUp() override {
    dir_ = test_support::freshDir("warrior-small");
    engine_ = std::make_unique<eng::Engine>();
    game::registerGameTypes(engine_->types());
    engine_->setPrefs(std::make_unique<eng::PrefsStore>(dir_ / "prefs.db", engine_->log()));
    engine_->createScene("Menus");
  }
  void TearDown() override {
    // The engine owns the store that works on prefs.db in this folder, so it has to go before the
    // folder is removed.
    engine_.reset();
    fs::remove_all(dir_);
  }
  // An inactive object, so that a test sets fields before the activation hooks.
  eng::GameObject* hidden(const std::string& name, eng::GameObject* parent = nullptr) {
    eng::GameObject* o = engine_->createObject(name, parent);
    o->setActive(false);
    return o;
  }
  void frames(int n) { engine_->runFrames(n); }

  std::unique_ptr<eng::Engine> engine_;
  fs::path dir_;
};

TEST_F(SmallTest, TutorialPagesFollowTheirTimerAndRecordTheRun) {
  // record is the number expected in the profile once the tutorial is over: 1 for the main menu, 3
  // for the other two types. The page counts cover none, one and several.
  struct Case {
    game::WhichTutorial type;
    int pages;
    int record;
  } cases[] = {{game::WhichTutorial::GamePlay, 0, 3},
               {game::WhichTutorial::MainMenu, 1, 1},
               {game::WhichTutorial::LevelSelection, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pages);
    // -1 is none of the expected records and not the default 0 either, so both an early write and
    // a missing one show up.
    PrefsManager::SetTutorials(-1);
    eng::GameObject* o = hidden("Tutorial");
    auto* t = o->addComponent<game::Tutorial>();
    t->type = c.type;
    for (int i = 0; i < c.pages; ++i) t->tutorials.push_back(engine_->createObject("Page", o));
    o->setActive(true);
    // Gives the index of the first page that is visible, or -1 when none is. It looks at the whole
    // hierarchy, so a page under a deactivated tutorial does not count.
    auto page = [&] {
      for (int i = 0; i < c.pages; ++i)
        if (t->tutorials[i]->activeInHierarchy()) return i;
      return -1;
    };
    // Without pages the run is recorded as soon as the object is activated, and the object stays
    // active. No frame has run here, so the clock is still at 0 for the next case and needs no
    // reset.
    if (c.pages == 0) {
      EXPECT_EQ(PrefsManager::GetTutorials(), c.record);
      EXPECT_TRUE(o->activeSelf());
      continue;
    }
    // Frames of 1/30 s: the wait runs out in the frame after 2 s have passed.
    std::vector<int> seen;
    // The limit leaves 5 frames beyond the expected length, 65 for one page and 185 for three. A
    // tutorial that never ends leaves the loop this way and fails the activeSelf check below.
    for (int f = 0; f < c.pages * 60 + 5 && o->activeSelf(); ++f) {
      // Samples in the middle of each 2 s page, where a frame more or less does not matter: frames
      // 30, 90 and 150 see pages 0, 1 and 2.
      if (f % 60 == 30) seen.push_back(page());
      // The loop runs only while the tutorial is active, so this demands that the record is not
      // written before the frame in which the tutorial closes.
      EXPECT_EQ(PrefsManager::GetTutorials(), -1) << f;
      frames(1);
    }
    std::vector<int> expected;
    for (int i = 0; i < c.pages; ++i) expected.push_back(i);
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(PrefsManager::GetTutorials(), c.record);
    // 0.05 s allows for one frame of 0.033 s. One late frame per page would add up to 0.1 s over
    // three pages and fail.
    EXPECT_NEAR(engine_->time().time, c.pages * 2.0, 0.05);
    engine_->destroy(o);
    frames(1);
    // The next case compares the clock with its own length, so it must start from 0. The reset
    // follows the frame above because that frame moves the clock on.
    engine_->time().time = 0;
  }
}

TEST_F(SmallTest, TopBarShowsCashAndName) {
  eng::GameObject* o = hidden("TopBar");
  auto* bar = o->addComponent<game::TopBarScript>();
  bar->cashText = engine_->createObject("Cash", o)->addComponent<eng::Text>();
  bar->nameText = engine_->createObject("Name", o)->addComponent<eng::Text>();
  // The profile has no name yet. Starting from another text shows that the empty name is really
  // written, not that the field was just never touched.
  bar->nameText->text = "stale";
  o->setActive(true);
  EXPECT_EQ(bar->cashText->text, "0");
  EXPECT_EQ(bar->nameText->text, "");
}

// Every load shows a tip, the next one each time, carried on from one loading screen to the next;
// a screen without tips shows a blank rather than what its text held.
TEST_F(SmallTest, TipsShowTheNextTipEachLoadAcrossLoadingScreens) {
  // The counter is static and outlives engines and tests, so it is set back to make the first tip
  // the expected one.
  game::Tips::shown = 0;
  auto tipsOn = [&](const std::string& name, std::vector<std::string> tips) {
    eng::GameObject* o = hidden(name);
    o->addComponent<eng::Text>()->text = "Press the horn";
    o->addComponent<game::Tips>()->tips = std::move(tips);
    return o;
  };
  eng::GameObject* menus = tipsOn("MenusTip", {"one", "two", "three"});
  eng::GameObject* level = tipsOn("LevelTip", {"one", "two", "three"});
  eng::GameObject* none = tipsOn("NoTips", {});
  struct Show { eng::GameObject* screen; const char* want; };
  // The screens take turns: a counter kept per screen would show "one" for the level as well. The
  // fourth show runs past the three tips and wraps round to "one". The empty list comes last and
  // must not be indexed.
  for (Show s : {Show{menus, "one"}, Show{level, "two"}, Show{menus, "three"}, Show{level, "one"}, Show{none, " "}}) {
    s.screen->setActive(true);
    EXPECT_EQ(s.screen->getComponent<eng::Text>()->text, s.want) << s.screen->name;
    // A tip is picked on activation, so the screen has to be switched off before it can be loaded
    // again later.
    s.screen->setActive(false);
  }
}

TEST_F(SmallTest, FrameTimeLabelSettlesAndScalesWithTheScreen) {
  engine_->screen() = {1920, 1080};
  engine_->createObject("Fps")->addComponent<game::FPSDisplay>();
  frames(1);
  eng::GuiRecord first;
  engine_->drawGui(first);
  ASSERT_EQ(first.labels.size(), 1u);
  // A frame lasts 33.3 ms, and the first one moves the average a tenth of the way up from 0: 3.3
  // ms, which reads as 300 fps.
  EXPECT_EQ(first.labels[0].text, "3.3 ms (300 fps)");  // the average starts at 0
  frames(300);
  // With the time scale at 0, scaled frame times would be 0 and pull the average down over the
  // next 10 frames. The settled 33.3 ms must hold instead.
  engine_->setTimeScale(0);  // the label measures unscaled time
  frames(10);
  eng::GuiRecord settled;
  engine_->drawGui(settled);
  const auto& l = settled.labels.at(0);
  EXPECT_EQ(l.text, "33.3 ms (30 fps)");
  // The sizes follow the screen's height of 1080: the label is 2% of it, 21.6 cut to 21, and the
  // font below is 4%, 43.2 cut to 43.
  EXPECT_EQ((std::vector<float>{l.x, l.y, l.w, l.h}), (std::vector<float>{0, 0, 1920, 21}));
  EXPECT_EQ(l.style.fontSize, 43);
  EXPECT_EQ(l.style.alignment, eng::TextAnchor::UpperCenter);
  EXPECT_FLOAT_EQ(l.style.color.b, 0.5f);
  EXPECT_FLOAT_EQ(l.style.color.r, 0);
}

TEST_F(SmallTest, BlinksStartAtRandomMomentsFlickerAndEndShown) {
  // What one blinking object did, sampled once per frame: last is the state seen in the previous
  // frame, flips counts the changes, and firstFlip stays at -1 until the first change.
  struct Probe {
    game::Blink* blink;
    eng::Image* image;
    int flips = 0;
    bool last = true;
    double firstFlip = -1, lastFlip = -1;
  };
  std::vector<Probe> probes;
  for (int i = 0; i < 12; ++i) {
    eng::GameObject* o = hidden("Blink");
    auto* img = o->addComponent<eng::Image>();
    auto* b = o->addComponent<game::Blink>();
    // Even objects start shown and odd ones hidden, so both starting states go through the same
    // checks.
    b->defaultState = i % 2 == 0;
    probes.push_back({b, img});
  }
  for (auto& p : probes) {
    // Activation draws the random delay and interval, which is why they are read only afterwards.
    // No frame runs between the activations, so the delays all count from time 0 and can be
    // compared with the engine's clock.
    p.blink->gameObject()->setActive(true);
    EXPECT_EQ(p.image->enabled(), p.blink->defaultState);
    p.last = p.image->enabled();
  }
  std::set<float> starts;
  for (auto& p : probes) {
    EXPECT_GE(p.blink->BeforeStart, 0.0f);
    EXPECT_LE(p.blink->BeforeStart, 0.5f);
    EXPECT_GE(p.blink->interval, 0.5f);
    EXPECT_LE(p.blink->interval, 1.2f);
    starts.insert(p.blink->BeforeStart);
  }
  // Twelve draws need just two different values. This fails when the objects would all start at
  // the same moment.
  EXPECT_GT(starts.size(), 1u);
  // 4 s is longer than the longest possible run, a delay of 0.5 s plus twice an interval of 1.2 s,
  // 2.9 s in total. All blinks are over when the results are checked.
  for (int f = 0; f < 4 * 30; ++f) {
    frames(1);
    for (auto& p : probes) {
      if (p.image->enabled() == p.last) continue;
      p.last = p.image->enabled();
      ++p.flips;
      if (p.firstFlip < 0) {
        p.firstFlip = engine_->time().time;
        // A hidden graphic shows when the flicker starts.
        EXPECT_TRUE(p.blink->defaultState || p.image->enabled());
      }
      p.lastFlip = engine_->time().time;
    }
  }
  for (auto& p : probes) {
    // This also holds for objects whose default state is hidden: the flicker leaves them shown.
    EXPECT_TRUE(p.image->enabled());
    EXPECT_GT(p.flips, 3);
    // Nothing moves before the start; the flicker lasts twice its interval of game time.
    EXPECT_GE(p.firstFlip, p.blink->BeforeStart);
    // The first change shows within the first half-wave of the flicker.
    EXPECT_LE(p.firstFlip, p.blink->BeforeStart + 0.35);
    EXPECT_LE(p.lastFlip, p.blink->BeforeStart + 2 * p.blink->interval + 0.1);
    // The flicker may spend its final moments already shown, so the last change can come up to 0.5
    // s before the end. With a delay of 0.2 and an interval of 1.0 the end is at 2.2, and the last
    // change must lie between 1.7 and 2.3.
    EXPECT_GE(p.lastFlip, p.blink->BeforeStart + 2 * p.blink->interval - 0.5);
  }
}

}  // namespace

namespace {

eng::MaterialRef material(const std::string& name, const std::string& texture = "") {
  auto m = std::make_shared<eng::Material>();
  m->name = name;
  m->mainTexture = texture;
  return m;
}

TEST_F(SmallTest, ModelsTakeTheStoredSkinWhenShown) {
  std::vector<eng::MaterialRef> mats{material("desert"), material("forest"), material("night")};
  // There are three materials, so skins 0 and 2 are the two ends of the list. Skin 7 lies beyond
  // it: the model keeps its own material and a line is logged.
  struct Case {
    int skin;
    std::string shows;
  } cases[] = {{2, "night"}, {0, "desert"}, {7, "own"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    // The skin is stored before the model is activated, because activation is when the model looks
    // it up.
    PrefsManager::SetCurrentlySelectedSkinPref(c.skin);
    eng::GameObject* o = hidden("Model");
    auto* r = o->addComponent<eng::Renderer>();
    r->setSharedMaterial(material("own"));
    o->addComponent<game::ApplyGunTexture>()->mats = mats;
    o->setActive(true);
    EXPECT_EQ(r->material()->name, c.shows);
  }
  // The model's material is its own: the skin's material is not changed through it.
  EXPECT_EQ(mats[2]->mainTexture, "");
  EXPECT_TRUE(engine_->log().contains("no material for skin 7"));
}

TEST_F(SmallTest, TextureSwitcherChangesOnlyItsRenderersOwnMaterials) {
  eng::MaterialRef shared = material("body", "plain");
  eng::GameObject* a = engine_->createObject("A");
  eng::GameObject* b = engine_->createObject("B");
  auto* ra = a->addComponent<eng::Renderer>();
  auto* rb = b->addComponent<eng::Renderer>();
  ra->setSharedMaterial(shared);
  rb->setSharedMaterial(shared);
  auto* switcher = engine_->createObject("Switcher")->addComponent<game::SniperTexture>();
  // Only ra is listed, while rb uses the same shared material. Painting the shared material
  // instead of ra's own would turn rb gold too.
  switcher->attributes = {game::GunSkin{{ra}, {"gold"}}};
  // Two frames without a key press must change nothing. The texture switches only in the frame
  // that sees the space key.
  frames(2);
  EXPECT_EQ(ra->sharedMaterial()->mainTexture, "plain");
  engine_->pendingInput().keysDown.insert("space");
  frames(1);
  EXPECT_EQ(ra->material()->mainTexture, "gold");
  EXPECT_EQ(rb->sharedMaterial()->mainTexture, "plain");
  EXPECT_EQ(shared->mainTexture, "plain");
}

TEST_F(SmallTest, FontFixSetsTheFontOfItsText) {
  eng::GameObject* o = hidden("Title");
  auto* t = o->addComponent<eng::Text>();
  o->addComponent<game::FontFix>()->theFont = "display";
  o->setActive(true);
  EXPECT_EQ(t->font, "display");
  // This object has a FontFix but no Text, so there is nothing to compare: the test passes if
  // activation gets through without an error.
  eng::GameObject* bare = hidden("Bare");
  bare->addComponent<game::FontFix>()->theFont = "display";
  bare->setActive(true);  // no text element: nothing happens
}

}  // namespace
