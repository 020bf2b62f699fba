// The one way a screen asks for a rewarded video (network A, then B, then C), and the typed table
// through which the mediator hands network B's results to the screen that waits for them.
#pragma once
#include <functional>

#include "engine/world.h"

namespace game {

// The skip-level purpose never tries network A.
enum class FirstNetwork { A, B };

// Shows a video for `purpose` on the first ready network, from `first` on. False when none was
// ready (or there is no mediator): the caller then shows its own "no video" message.
bool ShowRewardedVideo(int purpose, FirstNetwork first = FirstNetwork::A);

// Where network B's result for a purpose goes: the first active screen of the registered type.
class RewardScreens {
 public:
  // Delivers a result; false when no screen of the purpose is in the loaded scenes.
  using Handler = std::function<bool(eng::World, bool finished)>;

  template <class Screen>
  static void add(int purpose, void (Screen::*finished)(), void (Screen::*failed)()) {
    set(purpose, [finished, failed](eng::World world, bool ok) {
      Screen* screen = world.findFirst<Screen>();
      if (!screen) return false;
      (screen->*(ok ? finished : failed))();
      return true;
    });
  }
  // Runs the purpose's handler; a result nobody waits for is logged and dropped.
  static void deliver(eng::World world, int purpose, bool finished);
  static void clear();

 private:
  static void set(int purpose, Handler h);
};

}  // namespace game
