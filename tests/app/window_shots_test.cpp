// The game's window on SDL's offscreen driver: scenarios play a level, the window draws where they
// left it, and the picture's pixels show the warrior, an enemy, the HUD and the minimap in place.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/fresh_dir.h"
#include "support/run_program.h"

namespace {

struct Picture {
  SDL_Surface* surface = nullptr;
  ~Picture() {
    if (surface) SDL_FreeSurface(surface);
  }
  SDL_Color at(int x, int y) const {
    SDL_Color c{};
    Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
    SDL_GetRGBA(p, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  int count(int x0, int y0, int x1, int y1, const std::function<bool(SDL_Color)>& pred) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(at(x, y));
    return n;
  }
};

// The grass is olive, green above red; the figures' leather, skin, wood and shadows are not.
bool figure(SDL_Color c) { return c.r > c.g + 15 || std::max({c.r, c.g, c.b}) < 28; }
// The art's wooden buttons and round thumbs are dark grey; titles are gold; the thumbs' icons light.
bool wood(SDL_Color c) { return std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 30 && c.r > 35 && c.r < 140; }
bool gold(SDL_Color c) { return c.r > 200 && c.g > 150 && c.b < 130; }
bool light(SDL_Color c) { return c.r > 160 && c.g > 160 && c.b > 160; }
bool knob(SDL_Color c) { return std::abs(c.r - c.b) < 20 && c.r > 100; }  // a light grey over the olive grass
bool red(SDL_Color c) { return c.r > 120 && c.g < 80; }

// Plays tests/app/shots/NAME.txt in the level scene and loads the window's picture of its end.
void shoot(const std::string& name, Picture& out, int width = 1280, int height = 720) {
  auto dir = test_support::freshDir("window-shot");
  std::string script = std::string(WARRIOR_TEST_DIR) + "/app/shots/" + name + ".txt";
  std::string png = (dir / "shot.png").string(), data = (dir / "data").string(), log = (dir / "game.log").string();
  std::vector<std::string> args = {WARRIOR_BINARY, "--data-dir", data, "--scene", "StoryOne_Levels",
                                   "--script", script, "--screenshot", png, "--log", log,
                                   "--window", std::to_string(width) + "x" + std::to_string(height)};
  // The offscreen driver's EGL libraries leak at exit, unloaded before the sanitizer can name
  // them; our own code's leaks are checked by the headless runs and the dummy-driver smoke runs.
  const char* asan = std::getenv("ASAN_OPTIONS");
  int code = test_support::runProgram(args, {{"SDL_VIDEODRIVER", "offscreen"},
                                             {"SDL_AUDIODRIVER", "dummy"},
                                             {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"}});
  ASSERT_EQ(code, 0) << name << ": the run failed; log in " << log;
  SDL_Surface* s = IMG_Load(png.c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  out.surface = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  ASSERT_EQ(out.surface->w, width);
  ASSERT_EQ(out.surface->h, height);
}

const int kCentreX = 640, kCentreY = 360;  // the camera follows the warrior

TEST(WindowShots, TheObjectiveScreenCoversTheLevelWithItsOkButton) {
  Picture p;
  ASSERT_NO_FATAL_FAILURE(shoot("objective", p));
  EXPECT_GT(p.count(580, 515, 700, 565, wood), 3000) << "the OK button";
  EXPECT_GT(p.count(340, 80, 940, 140, gold), 100) << "the title's letters";
  EXPECT_LT(p.count(40, 460, 260, 680, light), 50) << "the HUD does not show through the screen";
}

TEST(WindowShots, OnFootTheWarriorStandsAtTheCentreAndTheEnemyWhereTheWorldPutsIt) {
  Picture p;
  ASSERT_NO_FATAL_FAILURE(shoot("on_foot", p));
  EXPECT_GT(p.count(kCentreX - 30, kCentreY - 75, kCentreX + 30, kCentreY + 10, figure), 150) << "the warrior";
  // 4.5 m east: three tiles of 1.5 m, each 48 px right and 24 px down at the window's zoom.
  int ex = kCentreX + 144, ey = kCentreY + 72;
  EXPECT_GT(p.count(ex - 30, ey - 70, ex + 30, ey + 10, figure), 80) << "the swordsman";
  EXPECT_LT(p.count(kCentreX - 200, kCentreY + 150, kCentreX - 140, kCentreY + 210, figure), 10) << "bare grass";
  EXPECT_GT(p.count(1195, 35, 1245, 85, wood), 1200) << "the pause button's disc";
  EXPECT_GT(p.count(135, 555, 165, 585, knob), 600) << "the on-screen stick's knob in the lower left";
}

// In a window of another shape the HUD keeps to its corners: pause upper right, the stick lower left
// and the red attack button lower right, at the canvas's scale (the smaller of the two ratios).
TEST(WindowShots, TheHudKeepsToTheCornersOfWideTallAndSquarerWindows) {
  for (auto [w, h] : {std::pair{1560, 720}, std::pair{960, 720}, std::pair{720, 1280}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Picture p;
    ASSERT_NO_FATAL_FAILURE(shoot("on_foot", p, w, h));
    float s = std::min(w / 1280.0f, h / 720.0f);
    auto at = [&](float x, float y, float half, auto pred) {
      return p.count(static_cast<int>(x - half * s), static_cast<int>(y - half * s), static_cast<int>(x + half * s),
                     static_cast<int>(y + half * s), pred);
    };
    int side = static_cast<int>(50 * s) * static_cast<int>(50 * s);
    EXPECT_GT(at(w - 60 * s, 60 * s, 25, wood), side / 2) << "the pause button in the upper right corner";
    EXPECT_GT(at(150 * s, h - 150 * s, 15, knob), side / 8) << "the stick's knob in the lower left corner";
    EXPECT_GT(at(w - 105 * s, h - 125 * s, 70, red), side) << "the attack button's red rim in the lower right corner";
  }
}

TEST(WindowShots, MountedTheWarriorRidesAndTheMinimapShowsIconsInItsCorner) {
  Picture p;
  ASSERT_NO_FATAL_FAILURE(shoot("mounted", p));
  EXPECT_GT(p.count(kCentreX - 45, kCentreY - 110, kCentreX + 45, kCentreY + 10, figure), 400) << "horse and rider";
  SDL_Color edge = p.at(21, 130);
  EXPECT_TRUE(edge.r > 110 && edge.r > edge.b + 40) << "the minimap's gilt frame of the art";
  EXPECT_GT(p.count(120, 120, 141, 141, [](SDL_Color c) { return c.g > 180 && c.r < 140; }), 20) << "the warrior's icon at its centre";
  EXPECT_GT(p.count(20, 20, 240, 240, [](SDL_Color c) { return c.r > 180 && c.g < 110; }), 20) << "enemy icons";
}

TEST(WindowShots, TheCompletedScreenShowsItsButtons) {
  Picture p;
  ASSERT_NO_FATAL_FAILURE(shoot("completed", p));
  EXPECT_GT(p.count(580, 355, 700, 405, wood), 3000) << "the Next button";
  EXPECT_GT(p.count(470, 575, 590, 615, wood), 2400) << "the Retry button";
  EXPECT_GT(p.count(340, 60, 940, 140, gold), 100) << "the title's letters";
}

// A HUD button that turns something on (the cliff's eagle eye, the bow's zoom) shows lit while it is.
TEST(WindowShots, TheEagleEyeAndZoomButtonsShowLitWhileOn) {
  Picture p;
  ASSERT_NO_FATAL_FAILURE(shoot("eagle_eye", p));
  auto lit = [](SDL_Color c) { return c.r > 150 && c.g > 110 && c.b < 70; };
  EXPECT_GT(p.count(1145, 255, 1245, 355, lit), 1500) << "the eagle eye's button";
  EXPECT_GT(p.count(1015, 345, 1105, 435, lit), 1000) << "the zoom's button";
}

}  // namespace
