// Recording a play: synthetic SDL events drive the window loop on SDL's dummy driver with --record's
// recorder, and the file it writes plays back headless through the real executable to the same
// profile, events and screens.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/scenario.h"
#include "app/shared/setup.h"
#include "app/shared/window.h"
#include "app/window/parts.h"
#include "engine/prefs_store.h"
#include "kits/character/character_controller.h"
#include "kits/character/player_actions.h"
#include "kits/character/yaw.h"
#include "support/fresh_dir.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

const char* kAttack = "Canvas/GameplayScreen/WeaponHud/ThirdPersonControl/AttackButton";

std::string read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Plays the scenario headless on a fresh data folder, as a bug's reader would; the exit code.
int replay(const fs::path& script, const fs::path& dir) {
  std::string stem = script.stem().string();
  std::vector<std::string> args = {WARRIOR_BINARY, "--headless", "--data-dir", (dir / ("replay-" + stem)).string(),
                                   "--script", script.string(), "--log", (dir / (stem + "-replay.log")).string()};
  return test_support::runProgram(args);
}

// The game as main starts it for a window, and a player made of steps: each runs once a frame, before
// the frame's events are read, and pushes SDL events until it says it is done.
class Recording : public ::testing::Test {
 protected:
  fs::path dir = test_support::freshDir("window-record");
  fs::path file = dir / "play.txt";
  eng::Engine engine{config()};
  app::ScenarioRunner paths{engine};  // for its paths
  using Step = std::function<bool()>;
  std::deque<Step> steps;
  std::deque<Step> alongside;  // a second hand, at the same time
  int frame = 0;
  bool gaveUp = false;

  static eng::EngineConfig config() {
    eng::EngineConfig c;
    c.seed = 7;
    return c;
  }

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine.log().openFile((dir / "window.log").string());
    engine.setPrefs(std::make_unique<eng::PrefsStore>(dir / "data" / "prefs.db", engine.log()));
    app::registerAllTypes(engine.types());
    app::attachDataDir(engine, dir / "data");
    ASSERT_TRUE(app::loadBuildList(engine));
  }

  // Plays the steps in the window from `scene`, recording; false when the window run failed.
  bool play(const std::string& scene, int width = 1280, int height = 720) {
    app::WindowRun run;
    run.width = width, run.height = height;
    run.record = file.string();
    run.start = {scene, 7, app::profileOf(engine.prefs())};
    run.realTime = false;
    run.beforeFrame = [this](int f) {
      frame = f;
      if (f > 1500) gaveUp = true, steps.clear();  // a player that is stuck gives up
      for (auto* hand : {&alongside, &steps})
        if (!hand->empty() && hand->front()()) hand->pop_front();
      if (steps.empty()) push(SDL_QUIT);
    };
    engine.loadSceneNow(scene);
    return app::runWindow(engine, run) == 0;
  }

  // --- what the player does
  static void push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }
  static void mouse(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<int>(x), e.motion.y = static_cast<int>(y);
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(x), e.button.y = static_cast<int>(y);
    }
    SDL_PushEvent(&e);
  }
  static void finger(Uint32 type, float x, float y, SDL_FingerID id = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / 1280, e.tfinger.y = y / 720;  // the dummy window is the canvas' size
    SDL_PushEvent(&e);
  }
  static void key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
  }
  eng::Selectable* usableAt(const std::string& path) {
    std::string why;
    eng::GameObject* o = paths.resolve(path, why);
    return o ? o->getComponent<eng::Selectable>() : nullptr;
  }
  // The canvas box of the selectable at `path` while it can be used; false until then.
  bool usable(const std::string& path, eng::UiBox& box) {
    std::string why;
    eng::GameObject* o = paths.resolve(path, why);
    auto* s = o ? o->getComponent<eng::Selectable>() : nullptr;
    if (!s || !s->usable()) return false;
    for (const auto& b : eng::layoutUi(engine))
      if (b.object == o) return box = b, true;
    return false;
  }
  // Mouse down on the element once it can be used, up `frames` frames later, at `across` of its width;
  // in play a second finger, as the game locks the mouse.
  Step click(const std::string& path, int frames = 0, float across = 0.5f, bool touch = false) {
    auto down = std::make_shared<int>(-1);
    auto box = std::make_shared<eng::UiBox>();
    return [=, this] {
      if (*down < 0 && !usable(path, *box)) return false;
      float x = box->x + box->w * across, y = box->y + box->h / 2;
      for (int i = 0; *down < 0 && i < 25 && eng::selectableAt(eng::layoutUi(engine), x, y) != usableAt(path); ++i)
        x = box->x + box->w * (i % 5 + 0.5f) / 5, y = box->y + box->h * (i / 5 + 0.5f) / 5;  // a point nothing covers
      auto press = [&](Uint32 type) { touch ? finger(type == SDL_MOUSEBUTTONDOWN ? SDL_FINGERDOWN : SDL_FINGERUP, x, y, 2) : mouse(type, x, y); };
      if (*down < 0) press(SDL_MOUSEBUTTONDOWN), *down = frame;
      if (frame - *down < frames) return false;
      press(SDL_MOUSEBUTTONUP);
      return true;
    };
  }
  static Step wait(int frames) {
    auto left = std::make_shared<int>(frames);
    return [left] { return (*left)-- <= 0; };
  }
  // A finger on the on-screen stick, pushed toward each point in turn until the warrior is within
  // `metres` of it on the ground; then it lifts.
  Step walk(const std::vector<std::pair<std::string, float>>& route) {
    auto leg = std::make_shared<size_t>(0);
    auto down = std::make_shared<bool>(false);
    return [=, this] {
      app::Stick stick;
      eng::GameObject* player = kits::findPlayer(engine);
      auto* cc = player ? player->getComponent<kits::CharacterController>() : nullptr;
      std::string why;
      eng::GameObject* to = *leg < route.size() ? paths.resolve(route[*leg].first, why) : nullptr;
      if (!cc || !to) {
        if (*down) finger(SDL_FINGERUP, stick.x, stick.y);
        return true;
      }
      eng::Vec3 d = kits::flat(to->worldPosition() - player->worldPosition());
      if (d.length() <= route[*leg].second) {
        ++*leg;
        return false;
      }
      eng::Vec3 s = cc->stickFor(d.normalized());
      finger(*down ? SDL_FINGERMOTION : SDL_FINGERDOWN, stick.x + s.x * stick.radius, stick.y - s.z * stick.radius);
      *down = true;
      return false;
    };
  }
  // The mouse held on the world and moved right over three frames: the view turns.
  Step look(int pixels) {
    auto n = std::make_shared<int>(0);
    return [=] {
      SDL_Event e{};
      e.type = SDL_MOUSEMOTION;
      e.motion.xrel = pixels;
      if (*n == 0) mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
      if (*n > 0 && *n < 4) SDL_PushEvent(&e);
      if (*n == 4) mouse(SDL_MOUSEBUTTONUP, 640, 360);
      return ++*n > 4;
    };
  }
  // Every frame a finger down and up again on the button (one click per frame) while it can be
  // used, until `done` has held for a few frames.
  Step pressEveryFrame(const std::string& path, std::function<bool()> done) {
    auto after = std::make_shared<int>(0);
    return [=, this] {
      if (done() && ++*after > 5) return true;
      eng::UiBox box;
      if (!usable(path, box)) return false;
      float x = box.x + box.w / 2, y = box.y + box.h / 2;
      finger(SDL_FINGERDOWN, x, y, 2);
      finger(SDL_FINGERUP, x, y, 2);
      return false;
    };
  }
  bool completed() {
    std::string why;
    eng::GameObject* done = paths.resolve("@GameStateManager.levelCompletedScreen", why);
    return done && done->activeInHierarchy();
  }
  float health(const std::string& path) {
    std::string why;
    eng::GameObject* o = paths.resolve(path, why);
    eng::Component* h = o ? o->componentOfType("Health") : nullptr;
    return h ? std::stof(h->typeInfo()->field("health")->show(h)) : 0;
  }
  // The attack button tapped every 0.6 s until the enemy at `path` has no health left.
  Step strike(const std::string& path) {
    auto next = std::make_shared<int>(0);
    auto tap = std::make_shared<Step>();
    return [=, this] {
      if (*tap && !(*tap)()) return false;
      tap->operator=(nullptr);
      if (health(path) <= 0) return true;
      if (--*next > 0) return false;
      *next = 18;
      *tap = click(kAttack, 1, 0.5f, true);
      return false;
    };
  }
};

TEST_F(Recording, AMenuPlayReplaysToTheSameProfileAndEvents) {
  // A new player: the name typed and saved; the settings: music off, sensitivity dragged, the close
  // button held a few frames; then into the first level, which the analytics hear of.
  steps = {click("Canvas/NamePanel/Box/NameInput"),
           [] {
             SDL_Event e{};
             e.type = SDL_TEXTINPUT;
             std::snprintf(e.text.text, sizeof e.text.text, "%s", "Ay\"la");
             SDL_PushEvent(&e);
             key(SDLK_RETURN);
             return true;
           },
           click("Canvas/NamePanel/Box/OkButton"),
           click("Canvas/MainMenu/SettingsButton"),
           click("Canvas/Settings/MusicToggle"),
           click("Canvas/Settings/Sensitivity", 3, 0.8f),
           click("Canvas/Settings/CloseButton", 4),
           click("Canvas/MainMenu/PlayButton"),
           click("Canvas/LevelSelection/Page1/Level1"),
           click("Canvas/LevelSelection/PlayButton"),
           [this] { return engine.activeScene()->name() == "StoryOne_Levels"; },
           wait(10)};
  ASSERT_TRUE(play("Splash")) << "log in " << dir / "window.log";
  EXPECT_FALSE(gaveUp) << "the player got stuck; log in " << dir / "window.log";

  std::string text = read(file);
  for (const char* line : {"# scene: Splash\n# seed: 7\n", "type Canvas/NamePanel/Box/NameInput \"Ay\\\"la\"\n",
                           "press Canvas/NamePanel/Box/OkButton\n", "toggle Canvas/Settings/MusicToggle off\n",
                           "slide Canvas/Settings/Sensitivity ", "hold Canvas/Settings/CloseButton 0.13333",
                           "expect pref PlayerName = \"Ay\\\"la\"\n", "expect pref AmbientMusic = 0\n",
                           "expect scene StoryOne_Levels\n", "expect event "})
    EXPECT_NE(text.find(line), std::string::npos) << "no '" << line << "' in\n" << text;
  EXPECT_EQ(replay(file, dir), 0) << "log in " << dir / "play-replay.log" << "; the play:\n" << text;

  // The ending checks itself: the same play without the music toggle does not reach it.
  std::string cut = text;
  cut.erase(cut.find("toggle Canvas/Settings/MusicToggle off\n"), std::string("toggle Canvas/Settings/MusicToggle off\n").size());
  std::ofstream(dir / "cut.txt") << cut;
  EXPECT_EQ(replay(dir / "cut.txt", dir), 1);
}

// The window's size goes in the header, and its replay pictures the play in a window of that shape;
// a recording made before the size was written still replays, in the default window.
TEST_F(Recording, APlayInATallWindowReplaysInOne) {
  steps = {wait(5)};
  ASSERT_TRUE(play("Splash", 720, 1280)) << "log in " << dir / "window.log";
  std::string text = read(file);
  EXPECT_NE(text.find("# window: 720x1280\n"), std::string::npos) << text;
  // The offscreen driver's libraries leak at exit, as the window's shots say.
  const char* given = std::getenv("ASAN_OPTIONS");
  const std::string asan = std::string(given ? given : "") + ":detect_leaks=0";
  auto pictured = [&](const std::string& script, int& width, int& height) {
    fs::path play = dir / (script + ".txt"), png = dir / (script + ".png");
    std::string body = text;
    if (script == "old") body.erase(body.find("# window: 720x1280\n"), std::string("# window: 720x1280\n").size());
    std::ofstream(play) << body;
    int code = test_support::runProgram({WARRIOR_BINARY, "--data-dir", (dir / (script + "-data")).string(), "--script",
                                         play.string(), "--screenshot", png.string(), "--log",
                                         (dir / (script + ".log")).string()},
                                        {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", asan}});
    // The picture's size, from its header (width and height at bytes 16 to 23, big-endian).
    std::ifstream in(png, std::ios::binary);
    unsigned char b[24] = {};
    in.read(reinterpret_cast<char*>(b), sizeof b);
    width = b[16] << 24 | b[17] << 16 | b[18] << 8 | b[19];
    height = b[20] << 24 | b[21] << 16 | b[22] << 8 | b[23];
    return code;
  };
  int w = 0, h = 0;
  EXPECT_EQ(pictured("tall", w, h), 0) << "log in " << dir / "tall.log";
  EXPECT_EQ(w, 720);
  EXPECT_EQ(h, 1280);
  EXPECT_EQ(pictured("old", w, h), 0) << "log in " << dir / "old.log";
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
}

TEST_F(Recording, ALevelWonInTheWindowReplaysToTheCompletedScreen) {
  // The training yard on the stick and the attack button; on the way to the first bandit the mouse
  // turns the view and the other hand holds a swing down.
  engine.prefs().setInt("Map", 1);
  engine.prefs().setInt("CurrentLevelOfStoryOne", 1);
  const std::string one = "LevelLoader/Level2/Swordsman1", two = "LevelLoader/Level2/Swordsman2";
  steps = {wait(2), click("Canvas/ObjectiveScreen/OkButton"), wait(45), walk({{one, 1.3f}}), strike(one),
           walk({{two, 1.3f}}), strike(two),
           [this] {
             std::string why;
             eng::GameObject* done = paths.resolve("@GameStateManager.levelCompletedScreen", why);
             return done && done->activeInHierarchy();
           },
           wait(5)};
  alongside = {wait(55), look(25), click(kAttack, 6, 0.5f, true)};
  ASSERT_TRUE(play("StoryOne_Levels")) << "log in " << dir / "window.log";
  EXPECT_TRUE(!gaveUp && alongside.empty()) << "the warrior did not win; log in " << dir / "window.log";

  std::string text = read(file);
  EXPECT_NE(text.find("# pref: CurrentLevelOfStoryOne=1\n"), std::string::npos) << text;
  EXPECT_NE(text.find(std::string("tap ") + kAttack + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nstick "), std::string::npos) << text;
  EXPECT_NE(text.find("\ndrag 25 0\n"), std::string::npos) << text;
  // The stick moved while the button was down: no `hold` can say that.
  EXPECT_NE(text.find(std::string("down ") + kAttack + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find(std::string("up ") + kAttack + "\n"), std::string::npos) << text;
  std::ofstream(file, std::ios::app) << "expect active @GameStateManager.levelCompletedScreen true\n";
  EXPECT_EQ(replay(file, dir), 0) << "log in " << dir / "play-replay.log" << "; the play:\n" << text;
}

TEST_F(Recording, APressAsTheCompletedScreenComesUpReplaysAsItWasMade) {
  // The last bandit falls to a blow of the attack button, which the thumb keeps pressing, once a
  // frame, while the completed screen comes up over it: each press the game took in the window is
  // taken on replay, and the first the screen covered is covered there too (a click handled in its
  // frame once ran a frame later than the same click between two frames, and so did the level's
  // end it scheduled, so the replay refused a press the window had taken).
  engine.prefs().setInt("Map", 1);
  engine.prefs().setInt("CurrentLevelOfStoryOne", 1);
  const std::string one = "LevelLoader/Level2/Swordsman1", two = "LevelLoader/Level2/Swordsman2";
  steps = {wait(2), click("Canvas/ObjectiveScreen/OkButton"), wait(45), walk({{one, 1.3f}}), strike(one),
           walk({{two, 1.3f}}), pressEveryFrame(kAttack, [this] { return completed(); }), wait(5)};
  ASSERT_TRUE(play("StoryOne_Levels")) << "log in " << dir / "window.log";
  EXPECT_TRUE(!gaveUp && completed()) << "the warrior did not win; log in " << dir / "window.log";

  std::string text = read(file);
  EXPECT_NE(text.find(std::string("press ") + kAttack + "\n"), std::string::npos) << text;
  std::ofstream(file, std::ios::app) << "expect active @GameStateManager.levelCompletedScreen true\n";
  EXPECT_EQ(replay(file, dir), 0) << "log in " << dir / "play-replay.log" << "; the play:\n" << text;
}

}  // namespace
