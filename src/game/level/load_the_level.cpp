// The loading routine: starts an asynchronous load and mirrors its progress on the loading panel.
#include "game/level/load_the_level.h"

#include "engine/ui.h"
#include "engine/world.h"

namespace game {

// The cast drops the fraction, so 0.458 reads as 45.
std::string progressText(float progress, const std::string& suffix) {
  return std::to_string(static_cast<int>(progress * 100)) + suffix;
}

eng::Routine LoadTheLevel(eng::Behaviour& owner, std::shared_ptr<eng::AsyncLoad>& ao,
                          std::variant<int, std::string> scene, LoadingScreen screen) {
  eng::World e = owner.world();
  ao = std::holds_alternative<int>(scene) ? e.loadSceneAsync(std::get<int>(scene))
                                          : e.loadSceneAsync(std::get<std::string>(scene));
  // The routine holds its own share of the load, so the loop goes on with the same one even if the
  // owner's field is given another.
  std::shared_ptr<eng::AsyncLoad> load = ao;
  if (screen.firstStep) {
    if (screen.loading) screen.loading->setActive(true);
    if (screen.radial) screen.radial->fillAmount = 0;
    if (screen.text) screen.text->text.clear();
  }
  while (!load->isDone()) {
    float p = load->progress();
    if (screen.radial) screen.radial->fillAmount = p;
    if (screen.text) screen.text->text = progressText(p, screen.suffix);
    // At exactly 0.9f the bar and text just written as 90 are replaced by 100, and only then may
    // the scene activate.
    if (p == 0.9f) {
      if (screen.radial) screen.radial->fillAmount = 1;
      if (screen.text) screen.text->text = "100" + screen.suffix;
      load->allowSceneActivation = true;
    }
    // Waiting here gives the engine a frame between two looks at the progress.
    co_await eng::NextFrame{};
  }
}

}  // namespace game
