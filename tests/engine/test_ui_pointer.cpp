// UI layout on the canvas, hit-testing in draw order, and the pointer and keys driving the widgets.
#include <gtest/gtest.h>

#include <map>

#include "engine/engine.h"
#include "engine/ui_pointer.h"

namespace {

using eng::GameObject;

GameObject* box(eng::Engine& e, const std::string& name, GameObject* parent, float x, float y, float w, float h) {
  GameObject* o = e.createObject(name, parent);
  o->rect = {true, x, y, w, h};
  return o;
}

std::string nameOf(const eng::Selectable* s) { return s ? s->gameObject()->name : "none"; }

TEST(UiLayout, RectsNestInDrawOrderThroughScenesSkippingHiddenObjects) {
  eng::Engine e;
  e.createScene("Menus");
  GameObject* canvas = box(e, "Canvas", nullptr, 100, 50, 800, 600);
  GameObject* group = e.createObject("Group", canvas);  // no rect: hands the canvas origin on
  box(e, "Ok", group, 10, 20, 100, 40);
  GameObject* hidden = box(e, "Hidden", canvas, 0, 0, 10, 10);
  box(e, "UnderHidden", hidden, 0, 0, 5, 5);
  hidden->setActive(false);
  GameObject* overlay = box(e, "Overlay", nullptr, 0, 0, 1280, 720);
  e.dontDestroyOnLoad(overlay);  // the persistent scene draws last
  box(e, "Later", nullptr, 5, 5, 10, 10);

  std::vector<std::tuple<std::string, float, float>> seen;
  for (auto& b : eng::layoutUi(e)) seen.emplace_back(b.object->name, b.x, b.y);
  std::vector<std::tuple<std::string, float, float>> expected{
      {"Canvas", 100, 50}, {"Ok", 110, 70}, {"Later", 5, 5}, {"Overlay", 0, 0}};
  EXPECT_EQ(seen, expected);
}

// A window of another shape shows more of the canvas plane: anchored elements keep to its edges and
// corners, stretched ones grow with it, and the rest stays centred as on the canvas.
TEST(UiLayout, AnchorsKeepElementsToTheEdgesOfAnyWindowShape) {
  eng::Engine e;
  e.createScene("Level");
  GameObject* hud = box(e, "Hud", nullptr, 0, 0, 1280, 720);
  hud->rect.stretch = true;
  GameObject* stick = box(e, "Stick", hud, 40, 460, 220, 220);
  stick->rect.anchorX = 0, stick->rect.anchorY = 1;
  GameObject* attack = box(e, "Attack", hud, 1100, 520, 150, 150);
  attack->rect.anchorX = 1, attack->rect.anchorY = 1;
  GameObject* pause = box(e, "Pause", hud, 1180, 20, 80, 80);
  pause->rect.anchorX = 1, pause->rect.anchorY = 0;
  box(e, "Label", pause, 0, 0, 80, 80);  // children follow their parent
  box(e, "Title", hud, 340, 60, 600, 80);  // no anchor: centred
  box(e, "Dialog", nullptr, 340, 200, 600, 320);  // a root without an anchor: the canvas's place

  struct Shape { int w, h; float left, top, right, bottom; };
  // The visible area's edges in canvas pixels, for 16:9, 19.5:9, 4:3 and a portrait window.
  for (Shape s : {Shape{1280, 720, 0, 0, 1280, 720}, Shape{1560, 720, -140, 0, 1420, 720},
                  Shape{960, 720, 0, -120, 1280, 840}, Shape{720, 1280, 0, -777.78f, 1280, 1497.78f}}) {
    e.screen() = {s.w, s.h};
    std::map<std::string, eng::UiBox> at;
    for (auto& b : eng::layoutUi(e)) at[b.object->name] = b;
    std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);
    EXPECT_NEAR(at["Hud"].x, s.left, 0.1) << shape;
    EXPECT_NEAR(at["Hud"].x + at["Hud"].w, s.right, 0.1) << shape;
    EXPECT_NEAR(at["Hud"].y + at["Hud"].h, s.bottom, 0.1) << shape;
    EXPECT_NEAR(at["Stick"].x - s.left, 40, 0.1) << shape;
    EXPECT_NEAR(s.bottom - (at["Stick"].y + at["Stick"].h), 40, 0.1) << shape;
    EXPECT_NEAR(s.right - (at["Attack"].x + at["Attack"].w), 30, 0.1) << shape;
    EXPECT_NEAR(s.bottom - (at["Attack"].y + at["Attack"].h), 50, 0.1) << shape;
    EXPECT_NEAR(s.right - (at["Pause"].x + at["Pause"].w), 20, 0.1) << shape;
    EXPECT_NEAR(at["Pause"].y - s.top, 20, 0.1) << shape;
    EXPECT_NEAR(at["Label"].x, at["Pause"].x, 0.1) << shape;
    EXPECT_NEAR(at["Stick"].w, 220, 0.1) << "anchored elements keep their size";
    EXPECT_NEAR(at["Title"].x, 340, 0.1) << shape;
    EXPECT_NEAR(at["Title"].y, 60, 0.1) << shape;
    EXPECT_NEAR(at["Dialog"].x, 340, 0.1) << shape;
    EXPECT_NEAR(at["Dialog"].y, 200, 0.1) << shape;
  }
}

TEST(UiLayout, TopmostImageOrSelectableTakesThePointer) {
  eng::Engine e;
  e.createScene("Menus");
  GameObject* ok = box(e, "Ok", nullptr, 0, 0, 200, 100);
  ok->addComponent<eng::Button>();
  box(e, "Label", ok, 0, 0, 200, 100)->addComponent<eng::Text>();      // text lets clicks through
  box(e, "Icon", ok, 150, 0, 50, 50)->addComponent<eng::Image>();       // an icon is part of the button
  box(e, "Panel", nullptr, 0, 60, 400, 100)->addComponent<eng::Image>();  // a panel over the button's bottom
  auto* off = box(e, "OffPanel", nullptr, 0, 0, 100, 40)->addComponent<eng::Image>();
  off->setEnabled(false);  // a disabled image takes nothing

  auto boxes = eng::layoutUi(e);
  struct Case { float x, y; const char* expected; };
  for (Case c : {Case{50, 20, "Ok"}, Case{170, 20, "Ok"}, Case{50, 80, "none"}, Case{300, 20, "none"},
                 Case{199.9f, 59.9f, "Ok"}, Case{200, 20, "none"}}) {
    EXPECT_EQ(nameOf(eng::selectableAt(boxes, c.x, c.y)), c.expected) << c.x << "," << c.y;
  }
}

struct PointerFixture : ::testing::Test {
  eng::Engine e;
  eng::UiPointer pointer;
  void SetUp() override { e.createScene("Menus"); }
  void click(float x, float y) {
    pointer.press(e, x, y);
    pointer.release(e, x, y);
  }
};

TEST_F(PointerFixture, ButtonClicksOnReleaseOverItOnlyWhenUsable) {
  int clicks = 0;
  auto* b = box(e, "Ok", nullptr, 0, 0, 100, 50)->addComponent<eng::Button>();
  b->onClick.addListener([&] { ++clicks; });

  pointer.press(e, 10, 10);
  EXPECT_EQ(nameOf(pointer.held()), "Ok");
  EXPECT_EQ(clicks, 0);
  pointer.release(e, 20, 20);
  EXPECT_EQ(clicks, 1);

  pointer.press(e, 10, 10);
  pointer.move(e, 300, 10);
  pointer.release(e, 300, 10);  // slid off before letting go
  EXPECT_EQ(clicks, 1);

  b->interactable = false;
  click(10, 10);
  EXPECT_EQ(clicks, 1);
  b->interactable = true;
  pointer.press(e, 10, 10);
  b->gameObject()->setActive(false);  // hidden between press and release
  pointer.release(e, 10, 10);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerFixture, HoverFollowsThePointerOverUsableElements) {
  auto* b = box(e, "Ok", nullptr, 0, 0, 100, 50)->addComponent<eng::Button>();
  pointer.move(e, 10, 10);
  EXPECT_EQ(pointer.hovered(), b);
  pointer.move(e, 500, 10);
  EXPECT_EQ(pointer.hovered(), nullptr);
  b->interactable = false;
  pointer.move(e, 10, 10);
  EXPECT_EQ(pointer.hovered(), nullptr);
}

TEST_F(PointerFixture, ToggleFlipsAndNotifies) {
  auto* t = box(e, "Music", nullptr, 0, 0, 100, 50)->addComponent<eng::Toggle>();
  int changes = 0;
  t->onValueChanged.addListener([&] { ++changes; });
  click(5, 5);
  EXPECT_TRUE(t->isOn);
  click(5, 5);
  EXPECT_FALSE(t->isOn);
  EXPECT_EQ(changes, 2);
}

TEST_F(PointerFixture, SliderFollowsTheHeldPointerWithinItsRange) {
  auto* s = box(e, "Sens", box(e, "Canvas", nullptr, 100, 0, 600, 100), 100, 0, 200, 40)->addComponent<eng::Slider>();
  s->minValue = 0;
  s->maxValue = 10;
  pointer.press(e, 250, 20);  // a quarter along its track
  EXPECT_FLOAT_EQ(s->value, 2.5f);
  pointer.move(e, 1000, 300);  // far off it, still held
  EXPECT_FLOAT_EQ(s->value, 10);
  pointer.move(e, 0, 20);
  EXPECT_FLOAT_EQ(s->value, 0);
  s->wholeNumbers = true;
  pointer.move(e, 317, 20);  // 5.85
  EXPECT_FLOAT_EQ(s->value, 6);
  pointer.release(e, 317, 20);
  pointer.move(e, 400, 20);
  EXPECT_FLOAT_EQ(s->value, 6);
}

TEST_F(PointerFixture, InputTakesTypedTextUntilTheEntryIsFinished) {
  auto* f = box(e, "Name", nullptr, 0, 0, 300, 50)->addComponent<eng::InputField>();
  f->characterLimit = 4;
  std::vector<std::string> ended;
  f->onEndEdit.addListener([&] { ended.push_back(f->text); });

  pointer.typeText("x");  // nothing has the focus yet
  EXPECT_EQ(f->text, "");
  click(10, 10);
  ASSERT_EQ(pointer.focused(), f);
  pointer.typeText("Ré");
  pointer.typeText("mi!");  // the limit counts characters, not bytes
  EXPECT_EQ(f->text, "Rémi");
  pointer.backspace();
  pointer.backspace();
  pointer.backspace();
  EXPECT_EQ(f->text, "R");  // the two-byte é went whole
  pointer.submit();
  EXPECT_EQ(ended, std::vector<std::string>{"R"});
  EXPECT_EQ(pointer.focused(), nullptr);

  click(10, 10);
  pointer.typeText("o");
  pointer.press(e, 900, 600);  // a press elsewhere finishes the entry too
  EXPECT_EQ(ended, (std::vector<std::string>{"R", "Ro"}));

  click(10, 10);
  pointer.cancelFocus();  // the back key: the keyboard closes, the entry is not finished
  pointer.typeText("z");
  EXPECT_EQ(f->text, "Ro");
  click(10, 10);
  f->gameObject()->setActive(false);  // hidden while typing
  pointer.typeText("z");
  pointer.submit();
  EXPECT_EQ(f->text, "Ro");
  EXPECT_EQ(ended.size(), 2u);
}

}  // namespace
