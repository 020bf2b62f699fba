// The window's inspector on a small code-built scene: the tree and the fields it reads, picking in
// the world, and through the window's own loop on SDL's dummy driver, pause, step and its panels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/runner/scenario.h"
#include "app/shared/setup.h"
#include "app/shared/window.h"
#include "app/window/overlay.h"
#include "app/window/parts.h"
#include "engine/prefs_store.h"
#include "engine/physics.h"
#include "engine/renderer.h"
#include "engine/ui.h"
#include "support/fresh_dir.h"

namespace {

// World/Hero (drawn, with a collider), World/Crate switched off with its Lid under it, and a
// canvas with a button where the inspector's tree panel lies and one between the panels.
struct Fixture {
  eng::Engine engine;
  eng::GameObject *world, *hero, *crate, *lid, *canvas;
  int clicks = 0;
  Fixture() {
    world = engine.createObject("World");
    hero = engine.createObject("Hero", world);
    auto* r = hero->addComponent<eng::Renderer>();
    r->model = "marker";
    r->health = 0.5f;
    r->held = {"sword"};
    hero->addComponent<eng::BoxCollider>()->size = {1, 2, 3};
    crate = engine.createObject("Crate", world);
    lid = engine.createObject("Lid", crate);
    crate->setActive(false);
    canvas = engine.createObject("Canvas");
    canvas->rect = {true, 0, 0, 1280, 720};
    eng::GameObject* b = engine.createObject("Press", canvas);
    b->rect = {true, 20, 600, 200, 60};
    b->addComponent<eng::Button>()->onClick.addListener([this] { ++clicks; });
    eng::GameObject* go = engine.createObject("Go", canvas);
    go->rect = {true, 560, 640, 160, 60};
    go->addComponent<eng::Button>();
    engine.runFrames(1);
  }
};

bool has(const std::vector<app::DetailRow>& rows, const std::string& text) {
  return std::any_of(rows.begin(), rows.end(), [&](const app::DetailRow& r) { return r.text == text; });
}

SDL_Event key(SDL_Keycode k) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  return e;
}
SDL_Event mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The window's pieces without a window: a software renderer on a picture of the window's size.
struct Offscreen {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~Offscreen() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

TEST(Inspector, TheTreeListsEveryObjectWithHiddenOnesMarkedAndFolds) {
  Fixture f;
  Offscreen o;
  app::Catalogue catalogue;
  app::WorldPainter world(o.renderer, f.engine.log(), catalogue);
  app::Inspector inspector(f.engine, world);
  struct Row {
    std::string text;
    int depth;
    bool active, offSelf, object;
  };
  std::vector<Row> want = {{"scene " + f.engine.activeScene()->name(), 0, true, false, false},
                           {"World", 1, true, false, true},   {"Hero", 2, true, false, true},
                           {"Crate", 2, false, true, true},   {"Lid", 3, false, false, true},
                           {"Canvas", 1, true, false, true},  {"Press", 2, true, false, true},
                           {"Go", 2, true, false, true}};
  auto rows = inspector.tree();
  ASSERT_EQ(rows.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].text);
    EXPECT_EQ(rows[i].text, want[i].text);
    EXPECT_EQ(rows[i].depth, want[i].depth);
    EXPECT_EQ(rows[i].active, want[i].active) << "hidden under a switched-off parent counts as hidden";
    EXPECT_EQ(rows[i].offSelf, want[i].offSelf);
    EXPECT_EQ(static_cast<bool>(rows[i].object), want[i].object);
  }
  inspector.toggleCollapsed(f.world);
  rows = inspector.tree();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_TRUE(rows[1].collapsed);
  EXPECT_EQ(rows[2].text, "Canvas");
}

TEST(Inspector, ASelectedObjectShowsEveryRegisteredFieldWithItsValueUntilItIsDestroyed) {
  Fixture f;
  Offscreen o;
  app::Catalogue catalogue;
  app::WorldPainter world(o.renderer, f.engine.log(), catalogue);
  app::Inspector inspector(f.engine, world);
  f.hero->getComponent<eng::Renderer>()->setEnabled(false);
  inspector.select(f.hero);
  auto rows = inspector.details();
  for (const char* line : {"World/Hero", "Renderer  (disabled)", "  model: \"marker\"", "  health: 0.5", "  materials: []",
                           "BoxCollider", "  isTrigger: false", "  size: (1, 2, 3)", "  center: (0, 0, 0)"})
    EXPECT_TRUE(has(rows, line)) << line;
  // Every field the registry lists for each component has a line of its own.
  for (auto& c : f.hero->components())
    for (auto& field : c->typeInfo()->fields)
      EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](auto& r) { return r.text.rfind("  " + field.name + ": ", 0) == 0; }))
          << c->typeInfo()->name << "." << field.name;
  EXPECT_NE(inspector.timeLine().find("frame 1 "), std::string::npos) << inspector.timeLine();

  f.engine.destroy(f.hero);
  f.engine.runFrames(1);
  EXPECT_EQ(inspector.selected(), nullptr);
  EXPECT_TRUE(inspector.details().empty());
}

TEST(Inspector, AClickPicksTheObjectTheWorldDrawsThereButLeavesTheGamesButtonsToTheGame) {
  Fixture f;
  Offscreen o;
  std::string error;
  auto catalogue = app::loadCatalogue(std::string(WARRIOR_CONTENT_DIR) + "/art/catalogue.json", error);
  ASSERT_TRUE(catalogue) << error;
  app::WorldPainter world(o.renderer, f.engine.log(), *catalogue);
  app::View view = app::View::fit(1280, 720);
  world.draw(f.engine, view);
  app::Inspector inspector(f.engine, world);
  SDL_FPoint at = world.toScreen(f.hero->worldPosition());
  auto press = [&](float x, float y) { return inspector.handle(mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(x), static_cast<int>(y)), view); };

  EXPECT_FALSE(press(at.x, at.y - 20)) << "closed, the inspector takes no clicks";
  inspector.handle(key(SDLK_F1), view);
  ASSERT_TRUE(inspector.open());
  EXPECT_FALSE(press(at.x - 150, at.y + 150)) << "bare ground: the click goes on to the game";
  EXPECT_FALSE(press(600, 660)) << "the game's button between the panels";
  EXPECT_EQ(inspector.selected(), nullptr);
  EXPECT_TRUE(press(at.x, at.y - 20)) << "just above the hero's feet";
  EXPECT_EQ(inspector.selected(), f.hero);
  EXPECT_TRUE(inspector.handle(mouse(SDL_MOUSEBUTTONUP, static_cast<int>(at.x), static_cast<int>(at.y - 20)), view))
      << "the release of a press the inspector took is its own too";
  inspector.handle(key(SDLK_F1), view);
  EXPECT_FALSE(inspector.open());
}

// The window's loop, as a player drives it: the events are queued before it runs its frames.
struct WindowRun {
  explicit WindowRun(const std::vector<SDL_Event>& events) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (SDL_Event e : events) SDL_PushEvent(&e);
  }
};

TEST(Inspector, F2PausesTheLoopAndF3StepsItExactlyOneRunnerFrameAtATime) {
  struct Case {
    std::vector<SDL_Keycode> keys;
    long long frames;  // of the four the loop runs
  };
  std::vector<Case> cases = {{{}, 4},
                             {{SDLK_F2}, 0},
                             {{SDLK_F2, SDLK_F3}, 1},
                             {{SDLK_F2, SDLK_F3, SDLK_F3}, 2},
                             {{SDLK_F3}, 4},  // stepping means nothing in play
                             {{SDLK_F2, SDLK_F3, SDLK_F2}, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    Fixture f;
    std::vector<SDL_Event> events;
    for (SDL_Keycode k : c.keys) events.push_back(key(k));
    WindowRun run(events);
    ASSERT_EQ(app::runWindow(f.engine, {4}), 0);
    EXPECT_EQ(f.engine.time().frameCount - 1, c.frames);
    if (c.frames == 1) {
      EXPECT_NEAR(f.engine.time().time - 1.0 / 30, app::Inspector::kStepSeconds, 1e-6);
    }
  }
}

// A click whose release comes in the frame that F2 pauses (or unpauses) the game is the game's
// click all the same: the pause holds it until the game runs again, and drops nothing.
TEST(Inspector, AClickReleasedAsF2PausesReachesTheGameOnceItRunsAgain) {
  struct Case {
    const char* what;
    std::vector<std::vector<SDL_Event>> frames;  // the events of each frame in turn
    int clicks;
  };
  SDL_Event down = mouse(SDL_MOUSEBUTTONDOWN, 100, 630), up = mouse(SDL_MOUSEBUTTONUP, 100, 630);
  std::vector<Case> cases = {
      {"released, then paused", {{down}, {up, key(SDLK_F2)}, {}, {key(SDLK_F2)}, {}}, 1},
      {"paused, then released", {{down}, {key(SDLK_F2), up}, {}, {key(SDLK_F2)}, {}}, 1},
      {"released as the pause ends", {{down}, {key(SDLK_F2)}, {}, {up, key(SDLK_F2)}, {}}, 1},
      {"pressed and released while paused", {{key(SDLK_F2)}, {down}, {up}, {key(SDLK_F2)}, {}}, 1},
      {"clicked and paused in one frame", {{down, up, key(SDLK_F2)}, {}, {key(SDLK_F2)}, {}}, 1},
      {"still paused", {{down}, {up, key(SDLK_F2)}, {}, {}, {}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    WindowRun sdl({});
    app::WindowRun run{static_cast<int>(c.frames.size())};
    run.realTime = false;
    run.beforeFrame = [&](int frame) {
      for (SDL_Event e : c.frames[static_cast<size_t>(frame)]) SDL_PushEvent(&e);
    };
    ASSERT_EQ(app::runWindow(f.engine, run), 0);
    EXPECT_EQ(f.clicks, c.clicks);
  }
}

// Text pixels: the inspector writes near-white on its dark panels.
int brightPixels(SDL_Surface* s, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b, &a);
      n += r > 190 && g > 190 && b > 190;
    }
  return n;
}

TEST(Inspector, F1DrawsBothPanelsAndKeepsTheirClicksFromTheGame) {
  struct Shot {
    bool open;
    int tree, detail, clicks;
  };
  auto shoot = [](bool open) {
    Fixture f;
    std::string png = (test_support::freshDir("inspector-shot") / "shot.png").string();
    std::vector<SDL_Event> events;
    if (open) events.push_back(key(SDLK_F1));
    // The Hero's row in the tree (below the three heading lines, the scene's and World's rows),
    // then the game's button, which lies under the tree panel.
    events.push_back(mouse(SDL_MOUSEBUTTONDOWN, 60, 70 + 2 * 18 + 9));
    events.push_back(mouse(SDL_MOUSEBUTTONUP, 60, 70 + 2 * 18 + 9));
    events.push_back(mouse(SDL_MOUSEBUTTONDOWN, 100, 630));
    events.push_back(mouse(SDL_MOUSEBUTTONUP, 100, 630));
    WindowRun run(events);
    EXPECT_EQ(app::runWindow(f.engine, {2, png}), 0);
    SDL_Surface* loaded = IMG_Load(png.c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    Shot s{open, 0, 0, f.clicks};
    if (!loaded) return s;
    SDL_Surface* pic = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    s.tree = brightPixels(pic, 10, 10, 420, 400);
    s.detail = brightPixels(pic, 800, 10, 1270, 400);
    SDL_FreeSurface(pic);
    return s;
  };
  Shot closed = shoot(false), open = shoot(true);
  EXPECT_EQ(closed.clicks, 1) << "closed, the button takes its click";
  EXPECT_EQ(open.clicks, 0) << "a click on the panel stays there";
  EXPECT_LT(closed.tree + closed.detail, 50);
  EXPECT_GT(open.tree, 400) << "the tree's lines";
  EXPECT_GT(open.detail, 300) << "the clicked Hero's components and fields";
}

// The game's second level as the window shot of it on foot leaves it, paused with the inspector
// open on the warrior, scrolled to its row and picked there: the picture tests/app look at.
TEST(Inspector, OpensOnTheGamesLevelPausedWithTheWarriorPicked) {
  auto dir = test_support::freshDir("inspector-level");
  eng::Engine engine;
  engine.setPrefs(std::make_unique<eng::PrefsStore>(dir / "prefs.db", engine.log()));
  app::registerAllTypes(engine.types());
  ASSERT_TRUE(app::loadBuildList(engine));
  engine.loadSceneNow("StoryOne_Levels");
  app::ScenarioRunner runner(engine);
  app::addLayerCommands(runner);
  ASSERT_TRUE(runner.runFile(std::string(WARRIOR_TEST_DIR) + "/app/shots/on_foot.txt"));
  ASSERT_EQ(runner.failed(), 0);
  auto players = engine.findWithTag("Player");
  ASSERT_FALSE(players.empty());

  // Where the warrior's row lands once the tree is scrolled down to it, a wheel notch = 3 rows.
  Offscreen o;
  app::Catalogue none;
  app::WorldPainter world(o.renderer, engine.log(), none);
  auto rows = app::Inspector(engine, world).tree();
  auto it = std::find_if(rows.begin(), rows.end(), [&](const app::TreeRow& r) { return r.object.get() == players.front(); });
  ASSERT_NE(it, rows.end());
  int at = static_cast<int>(it - rows.begin()), notches = at / 3;
  int fit = static_cast<int>((720 - 8 - 70) / app::Inspector::kRow);
  int first = std::min(notches * 3, std::max(0, static_cast<int>(rows.size()) - fit));
  std::vector<SDL_Event> events = {key(SDLK_F1), key(SDLK_F2)};
  for (int i = 0; i < notches; ++i) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -1;
    e.wheel.mouseX = 100;
    e.wheel.mouseY = 300;
    events.push_back(e);
  }
  int y = 70 + (at - first) * static_cast<int>(app::Inspector::kRow) + 9;
  events.push_back(mouse(SDL_MOUSEBUTTONDOWN, 200, y));
  events.push_back(mouse(SDL_MOUSEBUTTONUP, 200, y));

  long long frames = engine.time().frameCount;
  std::string png = (dir / "inspector.png").string();
  WindowRun run(events);
  ASSERT_EQ(app::runWindow(engine, {3, png}), 0);
  EXPECT_EQ(engine.time().frameCount, frames) << "paused from the first frame";
  SDL_Surface* loaded = IMG_Load(png.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* pic = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  EXPECT_GT(brightPixels(pic, 800, 10, 1270, 700), 1500) << "the warrior's many components; picture in " << png;
  SDL_FreeSurface(pic);
}

}  // namespace
