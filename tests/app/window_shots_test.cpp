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
bool near(SDL_Color c, int r, int g, int b) { return std::abs(c.r - r) < 24 && std::abs(c.g - g) < 24 && std::abs(c.b - b) < 24; }

// Plays tests/app/shots/NAME.txt in the level scene and loads the window's picture of its end.
void shoot(const std::string& name, Picture& out) {
  auto dir = test_support::freshDir("window-shot");
  std::string script = std::string(WARRIOR_TEST_DIR) + "/app/shots/" + name + ".txt";
  std::string png = (dir / "shot.png").string(), data = (dir / "data").string(), log = (dir / "game.log").string();
  std::vector<std::string> args = {WARRIOR_BINARY, "--data-dir", data, "--scene", "StoryOne_Levels",
                                   "--script", script, "--screenshot", png, "--log", log};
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
  ASSERT_EQ(out.surface->w, 1280);
  ASSERT_EQ(out.surface->h, 720);
}

const int kCentreX = 640, kCentreY = 360;  // the camera follows the warrior

TEST(WindowShots, TheObjectiveScreenCoversTheLevelWithItsOkButton) {
  Picture p;
  ASSERT_NO_FATAL_FAILURE(shoot("objective", p));
  EXPECT_TRUE(near(p.at(560, 510), 217, 140, 26)) << "the OK button";
  EXPECT_GT(p.count(340, 80, 940, 140, [](SDL_Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 100) << "the title's letters";
}

TEST(WindowShots, OnFootTheWarriorStandsAtTheCentreAndTheEnemyWhereTheWorldPutsIt) {
  Picture p;
  ASSERT_NO_FATAL_FAILURE(shoot("on_foot", p));
  EXPECT_GT(p.count(kCentreX - 30, kCentreY - 75, kCentreX + 30, kCentreY + 10, figure), 150) << "the warrior";
  // 4.5 m east: three tiles of 1.5 m, each 48 px right and 24 px down at the window's zoom.
  int ex = kCentreX + 144, ey = kCentreY + 72;
  EXPECT_GT(p.count(ex - 30, ey - 70, ex + 30, ey + 10, figure), 80) << "the swordsman";
  EXPECT_LT(p.count(kCentreX - 200, kCentreY + 150, kCentreX - 140, kCentreY + 210, figure), 10) << "bare grass";
  EXPECT_TRUE(near(p.at(1190, 30), 217, 140, 26)) << "the pause button";
  EXPECT_GT(p.count(155, 530, 185, 548, [](SDL_Color c) { return c.r > 160 && c.g > 160 && c.b > 160; }), 300)
      << "the on-screen stick's knob in the lower left";
}

TEST(WindowShots, MountedTheWarriorRidesAndTheMinimapShowsIconsInItsCorner) {
  Picture p;
  ASSERT_NO_FATAL_FAILURE(shoot("mounted", p));
  EXPECT_GT(p.count(kCentreX - 45, kCentreY - 110, kCentreX + 45, kCentreY + 10, figure), 400) << "horse and rider";
  SDL_Color map = p.at(30, 230);
  EXPECT_TRUE(map.g > map.r && map.g < 90) << "the minimap's dark field";
  EXPECT_GT(p.count(120, 120, 141, 141, [](SDL_Color c) { return c.g > 180 && c.r < 140; }), 20) << "the warrior's icon at its centre";
  EXPECT_GT(p.count(20, 20, 240, 240, [](SDL_Color c) { return c.r > 180 && c.g < 110; }), 20) << "enemy icons";
}

TEST(WindowShots, TheCompletedScreenShowsItsButtons) {
  Picture p;
  ASSERT_NO_FATAL_FAILURE(shoot("completed", p));
  EXPECT_TRUE(near(p.at(550, 350), 217, 140, 26)) << "the Next button";
  EXPECT_TRUE(near(p.at(450, 570), 217, 140, 26)) << "the Retry button";
  EXPECT_GT(p.count(340, 60, 940, 140, [](SDL_Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 100) << "the title's letters";
}

}  // namespace
