// The level clock's display and failure, pause, the in-level sound toggles and the info banner.
#include "level_fixture.h"

namespace level_test {
namespace {

// Steps a timed level in frames of 1/30 s and reads the results off the controller's fields, the
// screen texts, the played clips and the visible screens. play() sets the length before the
// scene's first frame, since the level takes its definition when it starts, and then presses Ok to
// begin play. Clock, delayed outcomes, pause and banner run on the same engine, so a test can
// start one and watch how another affects it.
class ClockTest : public LevelTest {
 protected:
  // A timed level started and played: the clock runs from the next frame.
  void play(float minutes, float seconds) {
    start([&] {
      level(0).useTime = true;
      level(0).minutes = minutes;
      level(0).seconds = seconds;
    });
    press("Ok");
  }
};

TEST_F(ClockTest, DisplayPadsMinutesAndFloorsSeconds) {
  struct Case { float minutes, seconds; const char* shown; };
  const float frame = 1.0f / 30;
  for (Case c : {Case{2, 35.4f, "02:35"}, Case{0, 9.7f, "00:09"}, Case{3, 12.3f, "03:12"}, Case{12, 5.2f, "12:05"}}) {
    SCOPED_TRACE(c.shown);
    // A fresh engine for each case, so no clock or text carries over from the one before.
    TearDown();
    SetUp();
    // The added frame is used up by the one frame run below, so 35.4 s is left when the text is
    // written. It shows 35; 9.7 shows 09, where rounding would give 10.
    play(c.minutes, c.seconds + frame);
    frames(1);
    EXPECT_EQ(text("TimeText"), c.shown);
  }
}

TEST_F(ClockTest, OneMinuteLevelWrapsAlarmsOnceAndRunsOut) {
  play(1, 0);
  // A marker text that survives only if the first running frame leaves the display alone.
  obj("TimeText")->getComponent<eng::Text>()->text = "before";
  frames(1);
  EXPECT_EQ(gsm().minutes, 0);
  // The wrap from 1:00 lands on exactly 59, not on 60 less one frame.
  EXPECT_EQ(gsm().seconds, 59);
  EXPECT_EQ(text("TimeText"), "before") << "the wrapping frame does not refresh the display";

  seconds(48);  // 11 s left
  EXPECT_EQ(heard("alarm"), 0);
  // About 9 s are left now, so the alarm falls between 11 s and 9 s. The next 10 s run past zero
  // and must not sound it again.
  seconds(2);
  EXPECT_EQ(heard("alarm"), 1);
  EXPECT_FALSE(shown("FailScreen"));
  seconds(10);
  EXPECT_EQ(heard("alarm"), 1);
  EXPECT_EQ(heard("lose"), 1);
  EXPECT_TRUE(shown("FailScreen"));
  EXPECT_TRUE(shown("TimesUp"));
  EXPECT_EQ(text("TimesUp"), "Time Over.");
  EXPECT_EQ(text("TimeText"), "00:00");
  EXPECT_FLOAT_EQ(engine_->timeScale(), 1);
  seconds(2);
  EXPECT_EQ(heard("lose"), 1) << "the clock stops for good";
}

TEST_F(ClockTest, AnOutcomeRequestedBeforeTheClockRanOutStillRuns) {
  play(0, 2);
  gsm().LevelCompleted(3.0f);  // stops the clock; let it run on to reach zero
  gsm().timeCheck = true;
  seconds(2.1f);
  ASSERT_TRUE(shown("FailScreen"));
  // The failure leaves time running, so the completion asked for at 3 s still comes due: 2.1 s
  // have passed here and the next second takes it to 3.1 s.
  EXPECT_FLOAT_EQ(engine_->timeScale(), 1);
  seconds(1);
  EXPECT_TRUE(shown("CompletedScreen"));
}

TEST_F(ClockTest, ShortLevelAlarmsInItsFirstRunningFrame) {
  play(0, 5);
  frames(1);
  EXPECT_EQ(heard("alarm"), 1);
}

TEST_F(ClockTest, PauseHoldsTheClockAndAPendingOutcome) {
  play(2, 0);
  seconds(1);
  gsm().LevelCompleted(1.0f);
  gsm().timeCheck = true;  // keep the clock running to see it stand still
  press("Pause");
  EXPECT_FALSE(GameStateManager::isGameRunning);
  frames(1);  // the pause takes effect from the next frame
  float before = gsm().seconds;
  // Five seconds is well beyond the 1 s delay, so an outcome counted in real time would show its
  // screen here.
  seconds(5);
  EXPECT_EQ(gsm().seconds, before);
  EXPECT_FALSE(shown("CompletedScreen"));
  press("Resume");
  EXPECT_TRUE(GameStateManager::isGameRunning);
  EXPECT_FALSE(shown("PauseScreen"));
  // Nearly the whole 1 s delay is still to run after the pause; 1.2 s covers it.
  seconds(1.2f);
  EXPECT_TRUE(shown("CompletedScreen"));
}

TEST_F(ClockTest, LosingTheFocusPausesPlayOnlyAsThePauseButtonWould) {
  start([&] {});
  engine_->applicationFocus(false);
  EXPECT_FALSE(shown("PauseScreen")) << "the objective screen is not play";
  press("Ok");
  frames(1);
  engine_->applicationFocus(false);
  EXPECT_TRUE(shown("PauseScreen"));
  EXPECT_FALSE(GameStateManager::isGameRunning);
  frames(1);
  EXPECT_FLOAT_EQ(engine_->timeScale(), 0);
  engine_->applicationFocus(true);
  EXPECT_TRUE(shown("PauseScreen")) << "coming back leaves the choice to resume to the player";
  press("Resume");
  EXPECT_TRUE(GameStateManager::isGameRunning);
  gsm().LevelCompleted(0);
  frames(2);
  engine_->applicationFocus(false);
  EXPECT_FALSE(shown("PauseScreen")) << "an outcome screen is not paused over";
}

TEST_F(ClockTest, ResumeAfterRunningOutFailsAgainAtOnce) {
  play(0, 1);
  seconds(1.5f);
  ASSERT_EQ(heard("lose"), 1);
  // The clock still stands at zero, so resuming makes the next frame fail the level a second time.
  gsm().ResumeGame();
  frames(1);
  EXPECT_EQ(heard("lose"), 2);
  EXPECT_EQ(text("TimeText"), "00:00");
}

TEST_F(ClockTest, SoundToggleSilencesItsOwnClickAndIsStored) {
  PrefsManager::SetAmbientSound(3);
  PrefsManager::SetAmbientMusic(3);
  play(2, 0);
  press("Pause");  // the toggles sit on the pause screen
  auto* sound = obj("Sound")->getComponent<eng::Toggle>();
  sound->click();  // off
  // The new setting applies before the click would sound: switching off is silent, switching on is
  // heard.
  EXPECT_EQ(heard("click"), 0);
  EXPECT_EQ(PrefsManager::GetAmbientSound(), 0);
  EXPECT_FALSE(obj("ButtonAudio")->activeSelf());
  sound->click();  // on
  EXPECT_EQ(heard("click"), 1);
  EXPECT_EQ(PrefsManager::GetAmbientSound(), 3);
  obj("Music")->getComponent<eng::Toggle>()->click();
  EXPECT_FALSE(obj("MusicSource")->activeSelf());
  EXPECT_EQ(PrefsManager::GetAmbientMusic(), 0);
}

TEST_F(ClockTest, SettingsAreReadFromTheProfileAtActivation) {
  PrefsManager::SetAmbientSound(3);
  PrefsManager::SetAmbientMusic(0);
  play(2, 0);
  EXPECT_TRUE(obj("Sound")->getComponent<eng::Toggle>()->isOn);
  EXPECT_FALSE(obj("Music")->getComponent<eng::Toggle>()->isOn);
  EXPECT_TRUE(obj("ButtonAudio")->activeSelf());
  EXPECT_FALSE(obj("MusicSource")->activeSelf());
}

TEST_F(ClockTest, ANewInfoMessageRestartsTheBanner) {
  play(2, 0);
  gsm().ShowGameplayInfo("first", 3);
  seconds(1);
  gsm().ShowGameplayInfo("second", 3);
  // This is 3.5 s after the first message, whose own 3 s would have ended by now. The second runs
  // from 1 s to 4 s, so the banner is gone at 4.1 s.
  seconds(2.5f);
  EXPECT_TRUE(shown("Info"));
  EXPECT_EQ(text("InfoText"), "second");
  seconds(0.6f);
  EXPECT_FALSE(shown("Info"));
}

}  // namespace
}  // namespace level_test
