// Top bar, tutorials, tips and the show/hide target.
#include "game/menus/top_bar.h"

#include <functional>

#include "engine/fields.h"
#include "engine/world.h"
#include "game/menus/click.h"
#include "game/profile/prefs_manager.h"

namespace game {

// Drives four small menu components: a cash and name bar, a timed run of tutorial pages, a tip
// line, and a button target that shows or hides an object. The bar copies the profile into its
// texts, so it goes stale until Initialization runs again. A tutorial's timing lives in a routine
// started on enable, while ShowTutorial switches the pages.
void TopBarScript::Initialization() {
  if (cashText) cashText->text = std::to_string(PrefsManager::GetCash());
  if (nameText) nameText->text = PrefsManager::GetPlayerName();
}

void TopBarScript::RefreshAll(eng::World world) {
  // Bars are gathered first and refreshed after the walk, so no bar's code runs while the
  // component and child lists are being iterated.
  std::vector<TopBarScript*> bars;
  std::function<void(eng::GameObject&)> visit = [&](eng::GameObject& o) {
    // An inactive object ends its whole branch, since nothing below it can be active either.
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components())
      if (auto* bar = dynamic_cast<TopBarScript*>(c.get()); bar && bar->isActiveAndEnabled()) bars.push_back(bar);
    for (auto& ch : o.children()) visit(*ch);
  };
  for (eng::Scene* s : world.scenes())
    for (auto& root : s->roots()) visit(*root);
  for (TopBarScript* bar : bars) bar->Initialization();
}

void Tutorial::onEnable() {
  if (tutorials.empty()) {
    PrefsManager::SetTutorials(static_cast<int>(type));
    return;
  }
  ShowTutorial(0);
  startRoutine(StartTutorial());
}

void Tutorial::ShowTutorial(int index) {
  for (auto& page : tutorials)
    if (page) page->setActive(false);
  // Every page is already hidden here, so an index outside the list, such as -1, leaves none
  // showing.
  if (index >= 0 && index < static_cast<int>(tutorials.size()) && tutorials[index]) tutorials[index]->setActive(true);
}

eng::Routine Tutorial::StartTutorial() {
  co_await eng::WaitSeconds{waitForNextTut};
  // Page 0 was shown by onEnable. With three pages and a wait of 2, the pages change at 2 and 4
  // seconds and the run ends at 6.
  for (int i = 1; i < static_cast<int>(tutorials.size()); ++i) {
    ShowTutorial(i);
    co_await eng::WaitSeconds{waitForNextTut};
  }
  // LevelSelection (2) stores 3. The write comes before the object is switched off.
  PrefsManager::SetTutorials(static_cast<int>(type) + 1);
  gameObject()->setActive(false);
}

void Tips::ShowTip() {
  text = getComponent<eng::Text>();
  if (!text) return;
  if (tips.empty()) {
    text->text = " ";
    return;
  }
  // With 3 tips and shown at 4, this picks tip 1 and leaves shown at 5.
  text->text = tips[shown++ % tips.size()];
}

void OnOffManager::SetFasle(eng::GameObject* g) {
  playClick(buttonAudioSource);
  if (g) g->setActive(false);
}

void OnOffManager::SetActive(eng::GameObject* g) {
  playClick(buttonAudioSource);
  if (g) g->setActive(true);
}

void registerTopBarTypes(eng::TypeRegistry& reg) {
  reg.add<TopBarScript>("TopBarScript")
      .field("nameText", &TopBarScript::nameText)
      .field("cashText", &TopBarScript::cashText)
      .method("Initialization", &TopBarScript::Initialization);
  reg.add<Tutorial>("Tutorial")
      .field("tutorials", &Tutorial::tutorials)
      .field("waitForNextTut", &Tutorial::waitForNextTut)
      // "type" names the component itself in scene files.
      .field("tutorialType", &Tutorial::type)
      .method("ShowTutorial", &Tutorial::ShowTutorial);
  reg.add<Tips>("Tips").field("tips", &Tips::tips).method("ShowTip", &Tips::ShowTip);
  reg.add<OnOffManager>("OnOffManager")
      .field("buttonAudioSource", &OnOffManager::buttonAudioSource)
      .method("SetFasle", &OnOffManager::SetFasle)
      .method("SetActive", &OnOffManager::SetActive);
}

}  // namespace game
