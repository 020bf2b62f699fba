// The window's inspector (F1): the loaded scenes' object tree, the selected object's components with
// every registered field, and the engine's time; F2 pauses the game, F3 steps it one frame.
#pragma once
#include <SDL.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/gui.h"

namespace app {

struct View;
class WorldPainter;

// One line of the object tree: a scene's heading (no object) or an object at its depth.
struct TreeRow {
  eng::Ref<const eng::GameObject> object;
  std::string text;
  int depth = 0;
  bool active = true;      // active in the hierarchy; hidden ones are greyed
  bool offSelf = false;    // switched off itself, not only under a hidden parent
  bool hasChildren = false;
  bool collapsed = false;
};

// One line of the selected object's panel.
struct DetailRow {
  std::string text;
  bool heading = false;  // a component's type
  bool dim = false;      // a disabled behaviour's
};

class Inspector {
 public:
  static constexpr float kStepSeconds = 1.0f / 30.0f;  // a step is one of the runner's frames
  static constexpr float kRow = 18, kFont = 14, kIndent = 14, kPad = 8;  // window pixels
  static constexpr int kTreeHeading = 3;  // lines above the tree: title, time, count

  Inspector(eng::Engine& engine, const WorldPainter& world) : engine_(engine), world_(world) {}

  bool open() const { return open_; }
  bool paused() const { return paused_; }
  // Takes the inspector's keys, and while open the clicks and wheel on its panels and clicks that
  // pick an object in the world; true when the event must not reach the game.
  bool handle(const SDL_Event& e, const View& view);
  // The game time the engine should run this loop with: the real frame time in play, one step
  // while paused and a step is asked for, none otherwise.
  std::optional<float> frameTime(float realDelta);

  std::vector<TreeRow> tree() const;
  std::vector<DetailRow> details() const;  // of the selected object; empty when none
  std::string timeLine() const;
  const eng::GameObject* selected() const { return selected_.get(); }
  void select(const eng::GameObject* o) { selected_ = o; }
  void toggleCollapsed(const eng::GameObject* o);
  // The shown object nearest a window point, within reach of where the world draws it.
  const eng::GameObject* pick(float x, float y) const;

  // Draws the panels over the frame; texts go through the window's label drawing.
  void draw(SDL_Renderer* renderer, eng::Gui& text, const View& view);

 private:
  struct Panel {
    float x, y, w, h;
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  };
  Panel treePanel(const View& view) const;
  Panel detailPanel(const View& view) const;
  static float treeTop(const Panel& p) { return p.y + kPad + kTreeHeading * kRow; }  // the first row's
  static int rowsThatFit(const Panel& p, float top);
  static int firstShown(int first, size_t count, int fit);
  bool click(float x, float y, const View& view);
  void scroll(float x, float y, int lines, const View& view);

  eng::Engine& engine_;
  const WorldPainter& world_;
  bool open_ = false, paused_ = false;
  int stepsAsked_ = 0;
  eng::Ref<const eng::GameObject> selected_;
  std::set<const eng::GameObject*> collapsed_;  // keys only, never followed
  int treeScroll_ = 0, detailScroll_ = 0;       // first shown row
  bool mouseTaken_ = false;                     // the press went to the inspector, so does its release
};

}  // namespace app
