// Hazards and aids in a level: the forbidden object, the stealth trigger, the info spot, and the
// failed screen's countdown.
#include "engine/ui.h"
#include "game/level/fail_wait_radial.h"
#include "game/level/hazards.h"
#include "goal_fixture.h"
#include "kits/character/character_ai.h"

namespace level_test {
namespace {

// These tests place hazard and aid components in a running level, move colliders against them and
// then let game time pass. Effects are read in two ways: as a delayed call still pending on the
// controller, or as a screen, object state or field value once the time is up. The countdown tests
// use a fixture of their own, which builds the panel in code and counts how often the static end
// event is raised.
TEST_F(GoalTest, AForbiddenObjectFailsInOneSecondAlsoDuringAPendingCompletion) {
  play(3);
  auto* forbidden = trigger<game::DontTouchThisObject>("Vase")->gameObject();
  gsm().LevelCompleted(4.0f);
  seconds(1);
  touch(forbidden);
  expectScreenAt("FailScreen", 1 - 1 / 30.0f);
  EXPECT_FALSE(shown("CompletedScreen"));
  // The completion was requested with a four-second delay. About seven seconds have been played by
  // the end, so its screen would be up if the failure had not stopped game time.
  seconds(5);
  EXPECT_FALSE(shown("CompletedScreen")) << "the frozen world holds the completion back";
}

TEST_F(GoalTest, AForbiddenObjectStaysArmedAndIgnoresAllButThePlayer) {
  play(3);
  auto* forbidden = trigger<game::DontTouchThisObject>("Vase")->gameObject();
  auto* horse = engine_->createObject("horse");
  horse->addComponent<eng::SphereCollider>();
  touch(forbidden, horse);
  // The horse goes first: after the player's touch a failure is pending anyway, and the check
  // would prove nothing.
  EXPECT_FALSE(pending("LevelFailed"));
  touch(forbidden);
  touch(forbidden);
  EXPECT_TRUE(pending("LevelFailed"));
  EXPECT_TRUE(forbidden->activeSelf());
}

TEST_F(GoalTest, TheStealthTriggerAlertsItsEnemyOnce) {
  play(7);
  auto* enemy = engine_->createObject("Archer");
  auto* ai = enemy->addComponent<kits::CharacterAI>();
  auto* stealthTrigger = engine_->createObject("StealthTrigger", enemy);
  auto* stealth = trigger<game::vActiveEnemyFromStealth>("Stealth");
  stealth->stealthTrigger = stealthTrigger;
  stealth->characterAI = ai;
  auto* other = engine_->createObject("companion");
  other->addComponent<eng::SphereCollider>();
  // The companion must touch before the player, because the player's touch switches the trigger
  // object off and a later touch could not show who sets it off.
  touch(stealth->gameObject(), other);
  EXPECT_FLOAT_EQ(ai->fieldOfView, 90) << "only the player sets it off";
  touch(stealth->gameObject());
  EXPECT_FLOAT_EQ(ai->fieldOfView, 95);
  EXPECT_FLOAT_EQ(ai->maxDetectDistance, 5);
  EXPECT_FLOAT_EQ(ai->minDetectDistance, 3.5f);
  EXPECT_FLOAT_EQ(ai->distanceToLostTarget, 5);
  EXPECT_FALSE(stealthTrigger->activeSelf());
  EXPECT_FALSE(stealth->gameObject()->activeSelf());
}

TEST_F(GoalTest, BumpingIntoAnInfoSpotShowsItsMessageForItsSeconds) {
  play(3);
  auto* spot = engine_->createObject("Sign");
  spot->setLocalPosition({0, 0, 20});
  spot->addComponent<eng::BoxCollider>();  // solid: the player bumps into it
  auto* info = spot->addComponent<game::HorseShowInfo>();
  info->msg = "Ride on to the bridge";
  info->timeDelay = 2;
  touch(spot);
  EXPECT_TRUE(shown("Info"));
  EXPECT_EQ(text("InfoText"), "Ride on to the bridge");
  // The two checks bracket the two-second delay: still shown after 1.8 s, gone after 2.1 s.
  seconds(1.8f);
  EXPECT_TRUE(shown("Info"));
  seconds(0.3f);
  EXPECT_FALSE(shown("Info"));
}

class CountdownTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    load();
    panel_ = engine_->createObject("FailCountdown");
    // The panel is inactive before the component is attached, so the countdown starts when a test
    // activates it.
    panel_->setActive(false);
    image_ = engine_->createObject("Radial", panel_)->addComponent<eng::Image>();
    wait_ = panel_->addComponent<game::LeveFailWaitRadial>();
    wait_->radial = image_;
    game::LeveFailWaitRadial::Radial.add(this, [this] { ++announced_; });
  }
  void TearDown() override {
    // The event is static and outlives the fixture. The handler captures this, so it has to go
    // before the fixture does.
    game::LeveFailWaitRadial::Radial.remove(this);
    LevelTest::TearDown();
  }
  eng::GameObject* panel_ = nullptr;
  eng::Image* image_ = nullptr;
  game::LeveFailWaitRadial* wait_ = nullptr;
  int announced_ = 0;
};

TEST_F(CountdownTest, RunsOutInFiveSecondsOnceOrStopsAndRestartsFull) {
  panel_->setActive(true);
  seconds(2.5f);
  // Half of the five seconds are gone: 1 - 2.5 / 5 = 0.5. The tolerance of 0.01 leaves room for
  // one frame, which is worth 1/150.
  EXPECT_NEAR(image_->fillAmount, 0.5f, 0.01f);
  seconds(2.4f);
  // 4.9 s have passed here; the next 0.2 s carry the countdown over its end.
  EXPECT_EQ(announced_, 0);
  seconds(0.2f);
  EXPECT_EQ(image_->fillAmount, 0);
  seconds(2);
  EXPECT_EQ(announced_, 1) << "announced once";

  panel_->setActive(false);
  panel_->setActive(true);
  EXPECT_EQ(image_->fillAmount, 1);
  seconds(2);
  wait_->Stop();
  EXPECT_FALSE(image_->gameObject()->activeSelf());
  EXPECT_EQ(image_->fillAmount, 1);
  // Six seconds exceed a whole run, so a countdown that was still going would raise the count to
  // 2.
  seconds(6);
  EXPECT_EQ(announced_, 1) << "a stopped countdown announces nothing";

  panel_->setActive(false);
  panel_->setActive(true);
  EXPECT_TRUE(image_->gameObject()->activeSelf());
  EXPECT_FALSE(wait_->stop);
  frames(1);
  // One frame of 1/30 s out of 5 s takes 1/150 of the circle.
  EXPECT_NEAR(image_->fillAmount, 1 - 1 / 150.0f, 1e-4f) << "starts again from full";
}


// Behind a death's frozen world the countdown cannot run: its circle stays hidden instead of
// sitting still; where it runs (after the clock's failure) it shows until it has run out.
TEST_F(CountdownTest, TheCircleShowsOnlyWhileItCanRun) {
  seconds(0.5f);  // the level has started, at time scale 1
  engine_->setTimeScale(0.0000001f);
  panel_->setActive(true);
  frames(2);
  EXPECT_FALSE(image_->gameObject()->activeSelf());
  engine_->setTimeScale(1);
  frames(2);
  EXPECT_TRUE(image_->gameObject()->activeSelf());
  seconds(5.2f);
  EXPECT_EQ(announced_, 1);
  EXPECT_FALSE(image_->gameObject()->activeSelf()) << "run out";
}

}  // namespace
}  // namespace level_test
