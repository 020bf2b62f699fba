// Per-engine services: game time, input, application services and the random source.
#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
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
  // Set by a desktop window: the pointer is a mouse that hiding and locking mean something to
  // (headless, in a browser page and on a touch screen they mean nothing).
  bool lockable = false;
};

// What the application services ask of the system. Headless there is none and a request is
// only recorded; the window client installs the real one.
class Platform {
 public:
  virtual ~Platform() = default;
  // Opens an address in the system's browser, never through a shell.
  virtual void openAddress(const std::string& address) = 0;
  virtual void vibrate() {}
};

// Application services. Every request is recorded, so that tests and scenarios can see what was
// asked; with a platform installed it also reaches the system.
class Application {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSleep = -2;  // the device's own sleep setting

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  void openUrl(const std::string& address);
  const std::vector<std::string>& openedUrls() const { return urls_; }
  void vibrate();
  int vibrations() const { return vibrations_; }
  void setPlatform(std::unique_ptr<Platform> p) { platform_ = std::move(p); }

  std::string identifier = "com.example.warrior";  // the store's name for this application
  int sleepTimeout = kSystemSleep;  // seconds, or kNeverSleep / kSystemSleep
  int targetFrameRate = -1;         // -1: the platform's default

 private:
  bool quitRequested_ = false;
  int vibrations_ = 0;
  std::vector<std::string> urls_;
  std::unique_ptr<Platform> platform_;
};

// The engine's quality levels: a named list, low to high, and the current one. What a level
// changes is the window's business; headless the engine only keeps which one is set and whether
// its costly changes (those that stall a frame) were made at once or left for later.
class QualitySettings {
 public:
  explicit QualitySettings(Log& log) : log_(log) {}
  const std::vector<std::string>& names() const { return names_; }
  int level() const { return level_; }
  const std::string& levelName() const { return names_[static_cast<size_t>(level_)]; }
  // An id past either end of the list is held to that end, with a warning.
  void setLevel(int id, bool applyExpensiveChanges = true);
  // Whether the last change made its costly changes at once.
  bool expensiveChangesApplied() const { return expensiveApplied_; }

 private:
  Log& log_;
  std::vector<std::string> names_{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  int level_ = 2;
  bool expensiveApplied_ = true;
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
