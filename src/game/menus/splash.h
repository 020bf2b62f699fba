// The first scene's controller: resets the run, writes a new profile's first-run values, creates
// the persistent services and loads the menu scene behind its loading panel.
#pragma once
#include <memory>

#include "engine/assets.h"
#include "engine/fwd.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene.h"

namespace game {

class Splash : public eng::Behaviour {
 public:
  bool deleteAllWhenStart = false;
  int startDelay = 3;  // seconds
  int startingScore = 100;
  eng::TemplateRef adsManagerTemplate;
  eng::TemplateRef playServices;
  std::shared_ptr<eng::AsyncLoad> ao;
  eng::Ref<eng::GameObject> loadingScreen;
  eng::Ref<eng::Image> loadingRadial;
  eng::Ref<eng::Text> loadingText;

  void onCreate() override;
  void ContinueLoading();

 private:
  eng::Routine Method();
};

}  // namespace game
