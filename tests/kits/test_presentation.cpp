// The minimap, the typing effect, tweens by id and the drag-to-orbit camera.
#include "engine/gui.h"
#include "kit_world.h"
#include "kits/character/health.h"
#include "kits/minimap/minimap.h"
#include "kits/orbit/orbit_camera.h"
#include "kits/tween/tween.h"
#include "kits/typing/type_text.h"

namespace kitstest {
namespace {

// Covers four presentation components, using objects built in the tests rather than spawn
// templates. The minimap turns world positions into offsets around its follow target and then into
// screen positions; typed text and tweens advance as frames run; the orbit camera reads the
// pending pointer input. The fixture adds nothing of its own to KitWorld. Some methods are called
// through engine.callMethod as well as directly, which shows that they can be reached by name.
class Presentation : public KitWorld {};

TEST_F(Presentation, TheMapShowsTheShownIconsAroundItsFollowTarget) {
  auto* map = make("Map")->addComponent<kits::MinimapMap>();
  map->radius = 20;
  eng::GameObject* player = make("Player", {100, 0, 0});
  auto* nearItem = make("Near", {105, 3, 0})->addComponent<kits::MinimapItem>();
  auto* farItem = make("Far", {130, 0, 0})->addComponent<kits::MinimapItem>();
  auto* hidden = make("Hidden", {101, 0, 0})->addComponent<kits::MinimapItem>();
  std::string why;
  ASSERT_TRUE(engine.callMethod(*map, "SetFollowTarget", eng::Value::ofObject(player), &why)) << why;
  EXPECT_TRUE(map->visibleIcons().empty()) << "icons start hidden";
  for (auto* item : {nearItem, farItem, hidden}) ASSERT_TRUE(engine.callMethod(*item, "ShowItem", {}, &why)) << why;
  ASSERT_TRUE(engine.callMethod(*hidden, "HideItem", {}, &why)) << why;
  // Near is kept at 5 m, Far is dropped at 30 m, outside the 20 m radius, and Hidden is dropped
  // although it is only 1 m away.
  auto icons = map->visibleIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].item, nearItem);
  // The item sits 3 above the player, but height is left out of the offset.
  EXPECT_EQ(icons[0].offset, (eng::Vec3{5, 0, 0}));
  map->SetFollowTarget(nullptr);
  EXPECT_TRUE(map->visibleIcons().empty());
}

// Writes down the sprites the GUI pass draws, with their centres.
struct SpriteGui : eng::Gui {
  struct Drawn {
    std::string sprite;
    float x, y;
  };
  std::vector<Drawn> drawn;
  void label(float, float, float, float, const std::string&, const eng::GuiStyle&) override {}
  void image(float x, float y, float w, float h, const std::string& sprite, const eng::Color&) override {
    // The position handed in is a corner, so half the size is added; centres can be compared
    // without knowing how big an icon is drawn.
    drawn.push_back({sprite, x + w / 2, y + h / 2});
  }
};

TEST_F(Presentation, TheMapDrawsItsIconsInsideItsRectNorthUp) {
  eng::GameObject* mapObject = make("Map");
  mapObject->rect = {true, 20, 20, 200, 200};  // centre (120, 120), 100 px for the 20 m radius
  auto* map = mapObject->addComponent<kits::MinimapMap>();
  map->radius = 20;
  eng::GameObject* player = make("Player", {100, 0, 0});
  map->SetFollowTarget(player);
  auto* north = make("North", {100, 0, 10})->addComponent<kits::MinimapItem>();
  north->icon = "enemy";
  north->ShowItem();
  auto* east = make("East", {120, 0, 0})->addComponent<kits::MinimapItem>();
  east->ShowItem();
  engine.runFrames(1);
  SpriteGui gui;
  engine.drawGui(gui);
  ASSERT_EQ(gui.drawn.size(), 3u);
  EXPECT_EQ(gui.drawn[0].sprite, "minimap_player");
  EXPECT_FLOAT_EQ(gui.drawn[0].x, 120);
  EXPECT_EQ(gui.drawn[1].sprite, "enemy");
  EXPECT_FLOAT_EQ(gui.drawn[1].x, 120);
  // 10 m of 20 m is half of the 100 px, and screen y grows downwards: 120 - 50 = 70.
  EXPECT_FLOAT_EQ(gui.drawn[1].y, 70);  // north is up
  EXPECT_EQ(gui.drawn[2].sprite, "marker");
  // 20 m gives the full 100 px, 120 + 100 = 220; an item exactly on the radius still counts as
  // inside.
  EXPECT_FLOAT_EQ(gui.drawn[2].x, 220);  // at the edge of the radius
  mapObject->setActive(false);
  gui.drawn.clear();
  engine.drawGui(gui);
  EXPECT_TRUE(gui.drawn.empty()) << "a hidden map draws nothing";
}

// The map turns with the view (what the camera faces is up), or keeps its own up without one, and
// a dead enemy's icon goes.
TEST_F(Presentation, TheMapTurnsWithTheViewAndDropsTheDead) {
  auto* map = make("Map")->addComponent<kits::MinimapMap>();
  map->radius = 20;
  map->SetFollowTarget(make("Player", {100, 0, 0}));
  map->SetView(make("Camera", {}, 90));  // looking east
  eng::GameObject* east = make("East", {110, 0, 0});
  east->addComponent<kits::MinimapItem>()->ShowItem();
  auto* health = east->addComponent<kits::Health>();
  auto icons = map->visibleIcons();
  ASSERT_EQ(icons.size(), 1u);
  // Facing east, the item 10 m to the east lies straight ahead, so the world offset (10, 0, 0)
  // becomes (0, 0, 10).
  EXPECT_NEAR(icons[0].offset.x, 0, 1e-4f);
  EXPECT_NEAR(icons[0].offset.z, 10, 1e-4f) << "ahead of the view is up";
  map->SetView(nullptr);
  // With no view, upYaw turns the map: the 10 m splits into 10 * cos 45° = 7.0711 to the right and
  // the same amount down.
  map->upYaw = -45;  // a view drawn with north-west up
  icons = map->visibleIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_NEAR(icons[0].offset.x, 7.0711f, 1e-3f) << "east lies down and to the right";
  EXPECT_NEAR(icons[0].offset.z, -7.0711f, 1e-3f);
  // Damage equal to the full health kills it; HideItem was not called, so only the death can
  // remove the icon.
  health->TakeDamage(health->maxHealth);
  EXPECT_TRUE(map->visibleIcons().empty());
}

TEST_F(Presentation, TypedTextAppearsLetterByLetterAfterItsDelay) {
  eng::GameObject* o = make("Prompt");
  auto* text = o->addComponent<eng::Text>();
  text->text = "old";
  auto* typer = o->addComponent<kits::TypeText>();
  typer->letterInterval = 0.1f;
  typer->Begin("Añb", 0.5f);  // three letters, one of them two bytes long
  EXPECT_EQ(text->text, "");
  std::vector<std::string> seen;
  // At 1/30 s a frame the loop covers one second, enough for the delay and the letters due at 0.5,
  // 0.6 and 0.7 s.
  for (int frame = 0; frame < 30; ++frame) {
    engine.runFrames(1);
    // Only changes are noted, so a text cut between the two bytes of ñ would appear as an extra
    // entry and fail the comparison below.
    if (seen.empty() || seen.back() != text->text) seen.push_back(text->text);
    if (frame == 13) {
      EXPECT_EQ(text->text, "") << "still within the 0.5 s delay";
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"", "A", "Añ", "Añb"}));
  EXPECT_FALSE(typer->typing());
}

TEST_F(Presentation, StoppingOrRestartingTheTypingLeavesNoOldLetters) {
  eng::GameObject* o = make("Prompt");
  auto* text = o->addComponent<eng::Text>();
  auto* typer = o->addComponent<kits::TypeText>();
  typer->letterInterval = 0.1f;
  typer->Begin("Hello");  // no start delay: the first letter at once
  EXPECT_EQ(text->text, "H");
  play(0.1f);
  typer->Stop();
  // How many letters are out by now is not fixed here; what counts is that a second more adds
  // none.
  std::string stopped = text->text;
  play(1);
  EXPECT_EQ(text->text, stopped);
  typer->Begin("Hi");
  play(0.05f);
  // Begin comes in the middle of "Hi", half a letter interval after its H; a leftover from that
  // run would add an i to the new text.
  typer->Begin("Yo");
  play(1);
  EXPECT_EQ(text->text, "Yo");
  // The bindable form uses the start delay set in the scene.
  typer->startDelay = 1;
  std::string why;
  ASSERT_TRUE(engine.callMethod(*typer, "Begin", eng::Value::ofText("Z"), &why)) << why;
  // 0.9 s is short of the 1 s delay and the 1.1 s reached below is past it; had the delay been
  // ignored, Z would already stand here.
  play(0.9f);
  EXPECT_EQ(text->text, "");
  play(0.2f);
  EXPECT_EQ(text->text, "Z");
}

TEST_F(Presentation, TweensWithTheIdPlayAndOthersDoNot) {
  auto tween = [&](const char* name, const char* id, kits::TweenKind kind, eng::Vec3 to) {
    auto* t = make(name)->addComponent<kits::Tween>();
    t->id = id;
    t->kind = kind;
    t->to = to;
    t->duration = 2;
    return t;
  };
  auto* door = tween("Door", "OpenDoor", kits::TweenKind::Rotate, {0, 90, 0});
  auto* gate = tween("Gate", "OpenDoor", kits::TweenKind::Move, {0, 4, 0});
  auto* other = tween("Other", "Elsewhere", kits::TweenKind::Move, {9, 9, 9});
  auto* hidden = tween("Hidden", "OpenDoor", kits::TweenKind::Move, {1, 1, 1});
  // It has the right id but is inactive, so it is neither counted by PlayById nor moved.
  hidden->gameObject()->setActive(false);
  engine.runFrames(1);
  EXPECT_EQ(kits::Tweens::PlayById(engine, "OpenDoor"), 2);
  play(1);
  EXPECT_NEAR(door->gameObject()->localRotation().y, 45, 0.5f) << "half way after half the time";
  EXPECT_NEAR(gate->gameObject()->localPosition().y, 2, 0.1f);
  // 2.1 s in total runs past the 2 s duration, and the exact comparisons need the tween to end on
  // its target and not beyond.
  play(1.1f);
  EXPECT_EQ(door->gameObject()->localRotation(), (eng::Vec3{0, 90, 0}));
  EXPECT_EQ(gate->gameObject()->localPosition(), (eng::Vec3{0, 4, 0}));
  EXPECT_FALSE(gate->playing());
  EXPECT_EQ(other->gameObject()->localPosition(), (eng::Vec3{}));
  EXPECT_EQ(hidden->gameObject()->localPosition(), (eng::Vec3{}));
  EXPECT_EQ(kits::Tweens::PlayById(engine, "Nothing"), 0);
  EXPECT_TRUE(engine.log().contains("none with id 'Nothing'"));
}

TEST_F(Presentation, DraggingOrbitsTheCameraAroundItsLookTarget) {
  eng::GameObject* model = make("Model", {3, 1, 0});
  eng::GameObject* camObj = make("PreviewCamera");
  auto* orbit = camObj->addComponent<kits::OrbitCamera>();
  orbit->pitch = 0;
  std::string why;
  ASSERT_TRUE(engine.callMethod(*orbit, "SetLookTarget", eng::Value::ofObject(model), &why)) << why;
  EXPECT_NEAR(distance(camObj->worldPosition(), model->worldPosition()), orbit->distance, 1e-4f);
  eng::Vec3 before = camObj->worldPosition();
  engine.pendingInput().pointerHeld = true;
  engine.pendingInput().dragX = 300;  // 90 degrees at 0.3 per pixel
  engine.runFrames(1);
  eng::Vec3 after = camObj->worldPosition();
  EXPECT_NEAR(distance(after, model->worldPosition()), orbit->distance, 1e-4f);
  // With pitch 0, a quarter turn on the circle moves the camera by about 1.41 times the distance.
  EXPECT_GT(distance(after, before), 1);
  eng::Vec3 toTarget = (model->worldPosition() - after).normalized();
  EXPECT_NEAR(dot(camObj->forward(), toTarget), 1, 1e-4f) << "it keeps facing the target";
  engine.pendingInput().dragY = 10000;
  engine.runFrames(1);
  EXPECT_EQ(orbit->pitch, orbit->maxPitch);
  // Pointer movement without a held pointer is no drag.
  eng::Vec3 held = camObj->worldPosition();
  engine.pendingInput().pointerHeld = false;
  engine.pendingInput().dragX = 300;
  engine.runFrames(1);
  EXPECT_EQ(camObj->worldPosition(), held);
  EXPECT_EQ(model->localRotation(), (eng::Vec3{})) << "the target stays as it is";
}

TEST_F(Presentation, AsATurntableTheDragTurnsTheTargetTheOtherWay) {
  eng::GameObject* model = make("Model", {3, 1, 0});
  auto* orbit = make("PreviewCamera")->addComponent<kits::OrbitCamera>();
  orbit->turnTarget = true;
  orbit->SetLookTarget(model);
  engine.pendingInput().pointerHeld = true;
  engine.pendingInput().dragX = 300;  // 90 degrees at 0.3 per pixel
  engine.runFrames(1);
  // yaw counts up with the drag, 300 * 0.3 = 90, while the target turns by the same angle with the
  // opposite sign.
  EXPECT_NEAR(orbit->yaw, 90, 1e-3f);
  EXPECT_NEAR(model->localRotation().y, -90, 1e-3f) << "the side the camera came round to faces it";
}

}  // namespace
}  // namespace kitstest
