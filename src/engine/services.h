// Per-engine services: game time, input, application services and the random source.
#pragma once
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

struct Time {
  static constexpr float kMaxFrame = 1.0f / 3.0f;  // real frame time is capped before scaling
  static constexpr float kFixedStep = 0.02f;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  float timeScale = 1;  // what the game set; takes effect from the next frame
  float frameScale = 1;  // the scale this frame runs with
  long long frameCount = 0;
};

// Input of one frame. The window or the runner queues what happened; the engine samples it
// at the start of each frame.
struct Input {
  std::set<std::string> keysDown;  // went down this frame: "escape", "space", "w", ...
  std::set<std::string> keysHeld;
  float pointerX = 0, pointerY = 0;
  bool pointerDown = false;   // went down this frame
  bool pointerHeld = false;
  float dragX = 0, dragY = 0;  // pointer movement while held, this frame
  std::string text;            // text typed this frame
  float axisX = 0, axisY = 0;  // movement stick, -1..1 (WASD or the on-screen joystick)
  bool keyDown(const std::string& k) const { return keysDown.count(k) > 0; }
  bool key(const std::string& k) const { return keysHeld.count(k) > 0; }
};

// The screen in pixels. Headless it keeps this default; the window sets its real size each frame.
struct Screen {
  int width = 1280;
  int height = 720;
};

// What the game asks of the pointer; kept across frames (input sampling leaves it alone) and honoured
// by the window. While locked, the pointer reads at the centre of the canvas.
enum class PointerLock { None = 0, Locked = 1 };
struct PointerState {
  bool visible = true;
  PointerLock lock = PointerLock::None;
};

// Application services. Headless they are recorded so that tests can see what was asked.
class Application {
 public:
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Opens an address in the system's browser, never through a shell; recorded when headless.
  void openUrl(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return urls_; }
  void setHeadless(bool h) { headless_ = h; }

  std::string identifier = "com.example.warrior";
  int vibrations = 0;
  void vibrate() { ++vibrations; }
  int sleepTimeout = -2;  // system setting; -1 = never sleep
  int targetFrameRate = -1;
  int qualityLevel() const { return quality_; }
  void setQualityLevel(int q) { quality_ = q < 0 ? 0 : (q > kMaxQuality ? kMaxQuality : q); }
  static constexpr int kMaxQuality = 5;

 private:
  bool quitRequested_ = false;
  bool headless_ = true;
  int quality_ = 2;
  std::vector<std::string> urls_;
};

// One seeded source for every random draw, so that runs repeat.
class Random {
 public:
  explicit Random(uint32_t seed = 1) : gen_(seed) {}
  void seed(uint32_t s) { gen_.seed(s); }
  // An integer in [lo, hi); lo when the range is empty.
  int range(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(gen_);
  }
  // A float in [lo, hi], both ends possible.
  float range(float lo, float hi) {
    if (hi <= lo) return lo;
    uint32_t r = gen_();
    return lo + (hi - lo) * static_cast<float>(static_cast<double>(r) / 4294967295.0);
  }

 private:
  std::mt19937 gen_;
};

}  // namespace eng
