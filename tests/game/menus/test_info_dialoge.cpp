// The message box: what its close hides, the caller's list, and the first scene's continuation.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/menus/info_dialoge.h"
#include "game/menus/register.h"

namespace {

using game::InfoDialoge;

// Stands in for the first scene's controller, found by its registered name.
struct FakeSplash : eng::Behaviour {
  // Counts the calls, so a test can tell one continuation per close from none or several.
  int continued = 0;
  void ContinueLoading() { ++continued; }
};

// The fixture builds the message box from its shipped template in an otherwise bare engine, with
// three plain objects standing for panels a caller wants closed along with it. Tests call
// ShowInformation with text alone, with one object or with a list, then press the close control
// and look at what was hidden. Registered objects gather in the dialog until a close, which hides
// them and forgets them.
class InfoDialogeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered before the template is instantiated, since the dialog component is created from a
    // type known to the engine.
    game::registerMenuTypes(engine.types());
    engine.createScene("Menus");
    auto tpl = engine.assets().loadTemplate("templates/info_dialoge.json");
    root = engine.instantiate(tpl);
    // The null checks stop the setup before the lines below use the pointers.
    ASSERT_NE(root, nullptr);
    dialog = root->getComponent<InfoDialoge>();
    ASSERT_NE(dialog, nullptr);
    panel = root->child("Panel");
    a = engine.createObject("PanelA");
    b = engine.createObject("PanelB");
    c = engine.createObject("PanelC");
  }
  bool shown(eng::GameObject* o) const { return o->activeInHierarchy(); }
  std::string text() const { return dialog->infoText->text; }
  // The player presses the dialog's own close control.
  void close() { ASSERT_TRUE(panel->child("Close")->getComponent<eng::Button>()->click()); }

  eng::Engine engine;
  eng::GameObject* root = nullptr;
  eng::GameObject* panel = nullptr;
  eng::GameObject *a = nullptr, *b = nullptr, *c = nullptr;
  InfoDialoge* dialog = nullptr;
};

TEST_F(InfoDialogeTest, TextOnlyShowsThePanelAndClosingHidesOnlyIt) {
  EXPECT_FALSE(shown(panel));
  dialog->ShowInformation("You received 100 coins");
  EXPECT_TRUE(shown(panel));
  EXPECT_EQ(text(), "You received 100 coins");
  close();
  EXPECT_FALSE(shown(panel));
  // Nothing was registered, so the close has no other object to hide.
  EXPECT_TRUE(shown(a) && shown(b) && shown(c));
}

TEST_F(InfoDialogeTest, OneObjectClosesWithTheDialogOnce) {
  dialog->ShowInformation("Doubled the reward", a);
  close();
  EXPECT_FALSE(shown(panel));
  EXPECT_FALSE(shown(a));
  // The registration went with the first close.
  a->setActive(true);
  // Shown without an object this time: if the first close had kept its registration, the second
  // would hide the panel again.
  dialog->ShowInformation("again");
  close();
  EXPECT_TRUE(shown(a));
}

TEST_F(InfoDialogeTest, ListIsHiddenAndTheCallersListEmptied) {
  // The caller keeps its own handle to the list. The close empties that list too, so a caller that
  // wants the same panels hidden later has to fill it again.
  game::ObjectList mine = game::makeObjectList({a, b, c});
  dialog->ShowInformation("Level Completed !", mine);
  engine.destroy(b);  // a panel destroyed meanwhile is skipped
  engine.step(1.0f / 30);
  close();
  EXPECT_FALSE(shown(a));
  EXPECT_FALSE(shown(c));
  EXPECT_TRUE(mine->empty());
  EXPECT_TRUE(dialog->extraDialogesToHide->empty());
}

// The three calls register an object, a list and nothing, in that order. Only the text is
// replaced: one close hides both a and b, while c, never registered, stays.
TEST_F(InfoDialogeTest, LaterMessageReplacesTextAndKeepsEarlierRegistrations) {
  dialog->ShowInformation("Video Failed to load", a);
  dialog->ShowInformation("Level Completed !", game::makeObjectList({b}));
  dialog->ShowInformation("No video found! Try again later.");
  EXPECT_EQ(text(), "No video found! Try again later.");
  close();
  EXPECT_FALSE(shown(a));
  EXPECT_FALSE(shown(b));
  EXPECT_TRUE(shown(c));
}

TEST_F(InfoDialogeTest, DestroyedSingleRegistrationAndAbsentListAreHarmless) {
  dialog->ShowInformation("gone", a);
  // An absent list must neither fail nor leave the dialog without a list of its own, which is
  // checked after the close.
  dialog->ShowInformation("no list", game::ObjectList{});
  engine.destroy(a);
  engine.step(1.0f / 30);
  close();
  EXPECT_FALSE(shown(panel));
  ASSERT_NE(dialog->extraDialogesToHide, nullptr);
  EXPECT_TRUE(dialog->extraDialogesToHide->empty());
}

// In an engine of its own, so that a stand-in can take the first scene's controller's name.
TEST(InfoDialogeFirstScene, ClosingRunsTheFirstScenesContinuationOncePerClose) {
  eng::Engine engine;
  // Both names matter: the dialog knows nothing of FakeSplash and can reach it only by the type
  // name and the method name given here.
  engine.types().add<FakeSplash>("Splash").method("ContinueLoading", &FakeSplash::ContinueLoading);
  engine.createScene("First");
  auto* splash = engine.createObject("Splash")->addComponent<FakeSplash>();
  eng::GameObject* panel = engine.createObject("Panel");
  auto* dialog = engine.createObject("Dialog")->addComponent<InfoDialoge>();
  // No template is used here, so the two fields that the dialog works on are set by hand.
  dialog->infoDialogeMenu = panel;
  dialog->infoText = engine.createObject("Text", panel)->addComponent<eng::Text>();
  // The count must equal the round, 1 and then 2, so that each close continues exactly once and
  // the first one does not use the call up.
  for (int close = 1; close <= 2; ++close) {
    dialog->ShowInformation("Welcome");
    dialog->HideDialoges();
    EXPECT_EQ(splash->continued, close);
  }
  splash->gameObject()->setActive(false);  // only an active controller is found
  // This close has no ShowInformation before it and finds no active controller; the count stays at
  // 2.
  dialog->HideDialoges();
  EXPECT_EQ(splash->continued, 2);
}

}  // namespace
