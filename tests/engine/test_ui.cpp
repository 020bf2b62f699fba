// The UI toolkit's data model: who may press what, and which changes reach the listeners.
#include <limits>

#include "engine/support/probe.h"
#include "engine/ui.h"

namespace {

using probe::Probe;

class Ui : public probe::EngineTest {
 protected:
  template <class T>
  T* element(const std::string& name) {
    return engine.createObject(name)->addComponent<T>();
  }
  // The listener keeps a reference to n, so the counter must outlive the last time the event
  // fires.
  static void count(eng::UiEvent& ev, int& n) {
    ev.addListener([&n] { ++n; });
  }
};

TEST_F(Ui, AButtonClicksOnlyWhenShownEnabledAndInteractable) {
  // Each row spoils one condition for clicking; the first spoils none and proves that the setup
  // can click at all.
  const struct {
    const char* name;
    std::function<void(eng::Button&)> spoil;
  } cases[] = {
      {"usable", [](eng::Button&) {}},
      {"not interactable", [](eng::Button& b) { b.interactable = false; }},
      {"disabled", [](eng::Button& b) { b.setEnabled(false); }},
      {"hidden", [](eng::Button& b) { b.gameObject()->setActive(false); }},
      {"parent hidden", [](eng::Button& b) {
         // The button's own active flag stays set here, so usable() has to take the parents into
         // account.
         eng::GameObject* panel = b.engine().createObject("Panel");
         b.gameObject()->setParent(panel);
         panel->setActive(false);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* b = element<eng::Button>(c.name);
    int clicks = 0;
    count(b->onClick, clicks);
    c.spoil(*b);
    bool usable = std::string(c.name) == "usable";
    EXPECT_EQ(b->usable(), usable);
    // click() reports whether the press was accepted, and a refused press must not reach the
    // listeners.
    EXPECT_EQ(b->click(), usable);
    EXPECT_EQ(clicks, usable ? 1 : 0);
  }
}

TEST_F(Ui, ToggleNotifiesOnEveryRealChangeFromCodeOrPlayer) {
  auto* t = element<eng::Toggle>("Sound");
  int changes = 0;
  count(t->onValueChanged, changes);
  // A new toggle is off, so this sets the value it already has.
  t->setIsOn(false);
  EXPECT_EQ(changes, 0) << "no change, no notice";
  t->setIsOn(true);
  EXPECT_EQ(changes, 1);
  // A player's press flips the value and notifies once, just as a change from code does.
  EXPECT_TRUE(t->click());
  EXPECT_FALSE(t->isOn);
  EXPECT_EQ(changes, 2);
  t->interactable = false;
  EXPECT_FALSE(t->click());
  EXPECT_FALSE(t->isOn);
  // setIsOn does not look at interactable; that flag guards click().
  t->setIsOn(true);
  EXPECT_EQ(changes, 3) << "code may still set a toggle the player cannot press";
}

TEST_F(Ui, SliderKeepsItsRangeAndWholeNumbers) {
  auto* s = element<eng::Slider>("Volume");
  s->minValue = 0;
  s->maxValue = 10;
  s->wholeNumbers = true;
  int changes = 0;
  count(s->onValueChanged, changes);
  // The rows run in order on one slider, and changesAfter is a running total. From 8, -3 is held
  // at 0 (2), 25 at 10 (3), 10.4 rounds to the same 10 (still 3), and 2.5 rounds up to 3 (4).
  const struct {
    float asked, held;
    int changesAfter;
  } cases[] = {
      {7.6f, 8, 1}, {8.2f, 8, 1},  // rounds to the value it already holds: no notice
      {-3, 0, 2},   {25, 10, 3},   {10.4f, 10, 3}, {2.5f, 3, 4},
      // No knob position stands for a value that is not finite: refused, no notice.
      {std::numeric_limits<float>::quiet_NaN(), 3, 4}, {std::numeric_limits<float>::infinity(), 3, 4},
      {-std::numeric_limits<float>::infinity(), 3, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    s->setValue(c.asked);
    EXPECT_FLOAT_EQ(s->value, c.held);
    EXPECT_EQ(changes, c.changesAfter);
  }
  s->wholeNumbers = false;
  // Without whole numbers a value inside the range is kept as given.
  s->setValue(0.25f);
  EXPECT_FLOAT_EQ(s->value, 0.25f);
}

TEST_F(Ui, InputFieldLimitsCharactersNotBytes) {
  auto* in = element<eng::InputField>("Name");
  in->characterLimit = 4;
  int changes = 0, ends = 0;
  count(in->onValueChanged, changes);
  count(in->onEndEdit, ends);
  const struct {
    const char* typed;
    const char* kept;
  } cases[] = {
      {"Jo", "Jo"},
      {"Warrior", "Warr"},
      {"Zoë Ann", "Zoë "},       // a two-byte letter counts once
      {"日本語の名前", "日本語の"},  // three-byte letters
      {"🐎🐎🐎🐎🐎", "🐎🐎🐎🐎"},  // four-byte letters are never cut in half
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Typing replaces the whole text: after "Jo", "Warrior" leaves "Warr" and not "JoWa". It also
    // ends the edit, so both events fire once per row.
    EXPECT_TRUE(in->type(c.typed));
    EXPECT_EQ(in->text, c.kept);
  }
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(ends, 5);

  // Setting text from code raises the change event but not the end of an edit; ends is still 5 at
  // the close.
  in->setText("Warrior of old");
  EXPECT_EQ(in->text, "Warr") << "code is held to the same limit";
  EXPECT_EQ(changes, 6);
  // A limit of 0 means no limit, not an empty field.
  in->characterLimit = 0;
  in->setText("Warrior of old");
  EXPECT_EQ(in->text, "Warrior of old");
  in->gameObject()->setActive(false);
  // A hidden field refuses typed text and fires no event for it.
  EXPECT_FALSE(in->type("Nobody"));
  EXPECT_EQ(ends, 5);
}

TEST_F(Ui, BindingsCallTheirTargetAndReportAGoneTargetInTheLog) {
  Probe* target = probeOn("Target");
  auto* b = element<eng::Button>("Go");
  // A binding names an object, a component type, a method and a fixed argument, and is resolved
  // when the event fires. The first two rows work; the last two fail for different reasons.
  b->onClick.bindings.push_back({target->gameObject(), "Probe", "SetCount", eng::Value::ofInt(5)});
  b->onClick.bindings.push_back({target->gameObject(), "Probe", "SetSpeed", eng::Value::ofInt(3)});
  b->onClick.bindings.push_back({target->gameObject(), "Button", "Ping", {}});  // the target has no Button
  b->onClick.bindings.push_back({target->gameObject(), "Probe", "SetFlag", eng::Value::ofText("yes")});
  int code = 0;
  count(b->onClick, code);
  // The click succeeds although two bindings fail: each failure is logged, and the code listener
  // still runs.
  ASSERT_TRUE(b->click());
  EXPECT_EQ(target->count, 5);
  EXPECT_FLOAT_EQ(target->speed, 3) << "an int argument reaches a float method";
  EXPECT_EQ(code, 1) << "code listeners run after the scene's bindings";
  EXPECT_TRUE(engine.log().contains("binding Button.Ping: object 'Target' has no Button"));
  EXPECT_TRUE(engine.log().contains("binding Probe.SetFlag: Probe.SetFlag takes a bool, given a text"));

  engine.destroy(target->gameObject());
  // The frame lets the destruction take effect before the next click.
  frame();
  // Cleared so that the message below must come from the second click.
  engine.log().clear();
  ASSERT_TRUE(b->click());
  EXPECT_TRUE(engine.log().contains("binding Probe.SetCount: its target object is gone"));
  // A vanished target does not stop the code listener either.
  EXPECT_EQ(code, 2);
}

}  // namespace
