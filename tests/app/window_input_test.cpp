// Touch in the window: a finger on the on-screen stick steers while another presses HUD buttons.
#include <gtest/gtest.h>

#include "app/window/parts.h"
#include "engine/prefs_store.h"
#include "game/controls/view_aids.h"
#include "kits/character/yaw.h"
#include "support/fresh_dir.h"

namespace {

class WindowTouch : public ::testing::Test {
 protected:
  eng::Engine engine;
  eng::UiPointer pointer;
  app::WindowInput input{engine, pointer};
  app::View view = app::View::fit(1280, 720);
  int clicks = 0;
  bool stickShown = true;

  void SetUp() override {
    eng::GameObject* b = engine.createObject("Attack");
    b->rect = {true, 1000, 560, 200, 120};
    b->addComponent<eng::Button>()->onClick.addListener([this] { ++clicks; });
    engine.runFrames(1);
  }
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / 1280;
    e.tfinger.y = y / 720;
    send(e);
  }
  void mouse(Uint32 type, float x, float y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(y);
    send(e);
  }
  // The window hands each event to the next frame, which handles it at its input stage.
  void send(const SDL_Event& e) {
    input.handle(e, view);
    input.deliver(stickShown);
    engine.runFrames(1);
  }
  void axes(bool shown) {
    stickShown = shown;
    input.updateAxes(shown);
  }
  float axisX() { return engine.pendingInput().axisX; }
  float axisY() { return engine.pendingInput().axisY; }
};

TEST_F(WindowTouch, OneFingerSteersWhileAnotherPressesAButton) {
  const app::Stick& s = input.stick();
  axes(true);
  finger(SDL_FINGERDOWN, 1, s.x, s.y - s.radius / 2);
  finger(SDL_FINGERMOTION, 1, s.x, s.y - s.radius * 2);  // pushed past the rim: full forward
  axes(true);
  EXPECT_FLOAT_EQ(axisY(), 1);
  EXPECT_FLOAT_EQ(axisX(), 0);
  finger(SDL_FINGERDOWN, 2, 1100, 620);
  finger(SDL_FINGERUP, 2, 1100, 620);
  EXPECT_EQ(clicks, 1) << "the second finger presses the button";
  finger(SDL_FINGERMOTION, 1, s.x + s.radius / 2, s.y);
  axes(true);
  EXPECT_FLOAT_EQ(axisX(), 0.5f);
  EXPECT_FLOAT_EQ(axisY(), 0);
  finger(SDL_FINGERUP, 1, s.x + s.radius / 2, s.y);
  axes(true);
  EXPECT_FLOAT_EQ(axisX(), 0);
}

TEST_F(WindowTouch, TheMouseDragsTheStickAndKeysStillSteer) {
  const app::Stick& s = input.stick();
  axes(true);
  mouse(SDL_MOUSEBUTTONDOWN, s.x - s.radius, s.y);
  axes(true);
  EXPECT_FLOAT_EQ(axisX(), -1);
  mouse(SDL_MOUSEBUTTONUP, s.x - s.radius, s.y);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_w;
  send(key);
  axes(true);
  EXPECT_FLOAT_EQ(axisX(), 0);
  EXPECT_FLOAT_EQ(axisY(), 1) << "WASD steers as before";
}

TEST_F(WindowTouch, WithoutTheStickOrOnUiAFingerIsThePointer) {
  const app::Stick& s = input.stick();
  axes(false);  // a menu: no stick
  finger(SDL_FINGERDOWN, 1, s.x, s.y - s.radius);
  axes(false);
  EXPECT_FLOAT_EQ(axisY(), 0);
  EXPECT_TRUE(engine.pendingInput().pointerHeld);
  finger(SDL_FINGERUP, 1, s.x, s.y - s.radius);
  // Mouse events SDL makes from touches are not a second finger.
  axes(true);
  mouse(SDL_MOUSEBUTTONDOWN, 1100, 620, SDL_TOUCH_MOUSEID);
  mouse(SDL_MOUSEBUTTONUP, 1100, 620, SDL_TOUCH_MOUSEID);
  EXPECT_EQ(clicks, 0);
}

TEST_F(WindowTouch, WhileTheGameLocksTheMouseAFingerStillPressesWhereItIs) {
  engine.pointerState().lock = eng::PointerLock::Locked;
  mouse(SDL_MOUSEBUTTONDOWN, 1100, 620);
  mouse(SDL_MOUSEBUTTONUP, 1100, 620);
  EXPECT_EQ(clicks, 0) << "the locked mouse acts at the canvas centre";
  finger(SDL_FINGERDOWN, 2, 1100, 620);
  finger(SDL_FINGERUP, 2, 1100, 620);
  EXPECT_EQ(clicks, 1) << "a touch screen has no pointer to lock";
}

// A desktop's mouse drags the view from the world: locked meanwhile, so the release at the middle
// clicks nothing, and given back at once, so that the next click reaches the HUD where it is.
TEST_F(WindowTouch, ADragOfTheViewLocksTheMouseAndTheReleaseGivesItBackToTheHud) {
  engine.pointerState().lockable = true;
  engine.createObject("CursorLock")->addComponent<game::CursorLockHide>();
  mouse(SDL_MOUSEBUTTONDOWN, 300, 200);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 340, move.motion.y = 200, move.motion.xrel = 40;
  send(move);
  EXPECT_EQ(engine.pointerState().lock, eng::PointerLock::Locked);
  EXPECT_FALSE(engine.pointerState().visible);
  mouse(SDL_MOUSEBUTTONUP, 340, 200);
  EXPECT_EQ(engine.pointerState().lock, eng::PointerLock::None);
  EXPECT_TRUE(engine.pointerState().visible);
  mouse(SDL_MOUSEBUTTONDOWN, 1100, 620);
  mouse(SDL_MOUSEBUTTONUP, 1100, 620);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTouch, LosingTheFocusLetsGoOfTheStick) {
  const app::Stick& s = input.stick();
  axes(true);
  finger(SDL_FINGERDOWN, 1, s.x, s.y - s.radius);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(e);
  axes(true);
  EXPECT_FLOAT_EQ(axisY(), 0);
  EXPECT_FALSE(input.stick().held);
}

TEST_F(WindowTouch, AClickIsHandledInsideTheNextFrameAndItsWritesCommitWithIt) {
  const auto dir = test_support::freshDir("window-click");
  engine.setPrefs(std::make_unique<eng::PrefsStore>(dir / "prefs.db", engine.log()));
  eng::PrefsStore& prefs = engine.prefs();
  // A level's Next: two values, which a kill must never split.
  engine.findPath("Attack")->getComponent<eng::Button>()->onClick.addListener([&] {
    prefs.setInt("CurrentLevelOfStoryOne", 3);
    prefs.setInt("Next", 3);
  });
  const int64_t before = prefs.flushes();
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 1100;
    e.button.y = 620;
    input.handle(e, view);
  }
  EXPECT_EQ(clicks, 0) << "nothing is handled while the window polls";
  input.deliver(true);
  engine.runFrames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(prefs.getInt("Next"), 3);
  EXPECT_EQ(prefs.flushes(), before + 1) << "the handler's writes are the frame's one commit";
  engine.setPrefs(nullptr);
  std::filesystem::remove_all(dir);
}

// The picture never turns (up the screen is north-west), but the game steers relative to its
// camera's yaw, which a view drag changes: the window hands it axes that walk where the screen says.
TEST_F(WindowTouch, AKeyTappedWithinOneFrameStillStepsForThatFrame) {
  // Played by hand, a quick tap of a direction key (down and up before the next frame) did not
  // turn the warrior at all, so that his blows went where he had faced before.
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.keysym.sym = SDLK_d;
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  input.handle(down, view);
  input.handle(up, view);
  input.deliver(stickShown);
  engine.runFrames(1);
  EXPECT_FLOAT_EQ(engine.input().axisX, 1) << "the frame of the tap turns and steps him";
  input.deliver(stickShown);
  engine.runFrames(1);
  EXPECT_FLOAT_EQ(engine.input().axisX, 0) << "and no more than that frame";
}

TEST_F(WindowTouch, KeysAndTheStickWalkAlongTheScreenWhateverTheCameraYaw) {
  input.steerFrom("MainCamera");
  eng::GameObject* camera = engine.createObject("CameraRig");
  camera->setTag("MainCamera");
  auto key = [&](SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    send(e);
  };
  // Where the game walks for the axes it got: its own turn by the camera's yaw.
  auto walked = [&] {
    axes(true);
    eng::Vec3 d = kits::turnByYaw({axisX(), 0, axisY()}, camera->worldRotation().y);
    return std::pair{kits::yawOf(d), d.length()};
  };
  const float up = app::WorldPainter::kUpYaw;
  struct Case { std::vector<SDL_Keycode> keys; float screenYaw; };
  const Case cases[] = {{{SDLK_w}, 0}, {{SDLK_d}, 90}, {{SDLK_a}, -90}, {{SDLK_DOWN}, 180}, {{SDLK_w, SDLK_d}, 45}};
  for (float cameraYaw : {0.0f, -45.0f, 30.0f, 170.0f}) {
    camera->setLocalRotation({0, cameraYaw, 0});
    for (const Case& c : cases) {
      for (SDL_Keycode k : c.keys) key(k, true);
      auto [yaw, length] = walked();
      EXPECT_NEAR(std::remainder(yaw - (up + c.screenYaw), 360.0f), 0, 0.01f) << "camera " << cameraYaw << ", screen " << c.screenYaw;
      EXPECT_NEAR(length, 1, 1e-4f) << "two keys together are no faster than one";
      for (SDL_Keycode k : c.keys) key(k, false);
    }
  }
  // The stick pushed up and right past its rim: the same walk, at full speed and no more.
  camera->setLocalRotation({0, 30, 0});
  const app::Stick& s = input.stick();
  finger(SDL_FINGERDOWN, 1, s.x, s.y);
  finger(SDL_FINGERMOTION, 1, s.x + s.radius * 2, s.y - s.radius * 2);
  auto [yaw, length] = walked();
  EXPECT_NEAR(std::remainder(yaw - (up + 45), 360.0f), 0, 0.01f);
  EXPECT_NEAR(length, 1, 1e-4f);
  finger(SDL_FINGERUP, 1, s.x, s.y);
  EXPECT_NEAR(walked().second, 0, 1e-6f);
}

}  // namespace
