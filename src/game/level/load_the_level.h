// The loading routine that screens use to load the next scene step by step behind a loading panel.
#pragma once
#include <memory>
#include <string>
#include <variant>

#include "engine/fwd.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene.h"

namespace game {

// What the owning screen supplies: its loading panel, radial image and percentage text.
struct LoadingScreen {
  eng::Ref<eng::GameObject> loading;
  eng::Ref<eng::Image> radial;
  eng::Ref<eng::Text> text;
  std::string suffix = "%";
  // Show the panel, fill 0 and clear the text when the load starts; off for an owner that
  // prepared its panel already.
  bool firstStep = true;
};

// Starts loading `scene` (a build index or a name) asynchronously, keeps the handle in `ao` (a field
// of `owner`, so it lives as long as the routine) and shows the progress once a frame until done.
// Start it with owner.startRoutine(...); it ends with the owner's scene.
eng::Routine LoadTheLevel(eng::Behaviour& owner, std::shared_ptr<eng::AsyncLoad>& ao,
                          std::variant<int, std::string> scene, LoadingScreen screen);

// The percentage text of a progress: truncated toward zero, then the suffix ("45%", "45 %").
std::string progressText(float progress, const std::string& suffix);

}  // namespace game
