// Level controller: the countdown clock, pause and resume, in-level sound settings, HUD aids.
#include <charconv>
#include <cmath>

#include "engine/audio.h"
#include "engine/services.h"
#include "engine/ui.h"
#include "game/level/game_state_manager.h"
#include "game/level/shown.h"
#include "game/profile/prefs_manager.h"

namespace game {

namespace {
// A float in its shortest plain decimal form: 2 shows as "2", 2.5 as "2.5".
std::string plain(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the string is built from the range up to r.ptr.
  return std::string(buf, r.ptr);
}
// The number decides on the zero and the text only receives it, so the two may differ: TimeDown
// passes the floored text "9" with 9.7 seconds and gets "09".
std::string padded(const std::string& s, float v) { return v < 10 ? "0" + s : s; }
}  // namespace

void GameStateManager::onUpdate() {
  if (useTimeLimit) TimeDown();
  CheckRewardFlags();
}

// Runs each frame of a timed level. The minute rolls over in a frame of its own: with minutes 1
// and seconds at -0.02 after the last subtraction, the next call takes the else branch and leaves
// minutes 0, seconds 59.
void GameStateManager::TimeDown() {
  if (!timeCheck) return;
  if (seconds > 0) {
    seconds -= time().deltaTime;
    // The last frame of a minute can take the seconds below zero; show 0 rather than "-1".
    float shown = std::floor(std::max(seconds, 0.0f));
    std::string text = padded(plain(minutes), minutes) + ":" + padded(plain(shown), seconds);
    if (timeText) timeText->text = text;
  } else {
    seconds = 59;
    if (minutes >= 1) {
      minutes -= 1;
    } else {
      // Reached when a running clock has no time left at all, so the check at the end fails the
      // level in this same call.
      seconds = 0;
      minutes = 0;
      if (timeText) timeText->text = "0:00";
    }
  }
  // alarmCheck keeps the alarm from starting again on each frame of the last ten seconds.
  if (minutes <= 0 && seconds <= 10 && !alarmCheck) {
    alarmCheck = true;
    if (source) source->PlayOneShot(alarm);
  }
  // TimeFailed clears timeCheck, so the next frame returns early and the lose sound and screen are
  // not repeated.
  if (minutes <= 0 && seconds <= 0) {
    if (source) source->PlayOneShot(loseEffect);
    TimeFailed();
  }
}

void GameStateManager::TimeFailed() {
  time().timeScale = 1;
  timeCheck = false;
  setShown(levelFailScreen, true);
  setShown(miniMapObject, false);
  if (timesUpText) {
    timesUpText->gameObject()->setActive(true);
    timesUpText->text = "Time Over.";
  }
  if (timeText) timeText->text = "00:00";
  if (failReasonText) failReasonText->gameObject()->setActive(false);  // "Time Over." says it
}

void GameStateManager::PauseGame() {
  isGameRunning = false;
  setShown(gamePauseScreen, true);
  time().timeScale = 0;
}

// isGameRunning is static and false until OkButton and after an outcome, so losing focus then
// opens no pause screen. The instance test limits this to the current controller.
void GameStateManager::onApplicationFocus(bool hasFocus) {
  if (!hasFocus && isGameRunning && instance == this) PauseGame();
}

void GameStateManager::ResumeGame() {
  time().timeScale = 1;
  timeCheck = true;
  setShown(gamePauseScreen, false);
  isGameRunning = true;
}

void GameStateManager::TurnSound() {
  if (buttonAudioSource && ambientSound) buttonAudioSource->gameObject()->setActive(ambientSound->isOn);
}

void GameStateManager::TurnMusic() {
  if (bgMusicAudioSource && ambientMusic) bgMusicAudioSource->gameObject()->setActive(ambientMusic->isOn);
}

// 3 stands for on and 0 for off; InitializeSettings tests for the same 3. TurnSound comes before
// Play so that a source just switched on is active when it clicks.
void GameStateManager::Set_AmbientSound() {
  PrefsManager::SetAmbientSound(ambientSound && ambientSound->isOn ? 3 : 0);
  TurnSound();
  if (buttonAudioSource) buttonAudioSource->Play();
}

void GameStateManager::Set_AmbientMusic() {
  PrefsManager::SetAmbientMusic(ambientMusic && ambientMusic->isOn ? 3 : 0);
  TurnMusic();
  if (buttonAudioSource) buttonAudioSource->Play();
}

void GameStateManager::BackgroundMusicVolume(float volume) {
  if (bgMusicAudioSource) bgMusicAudioSource->volume = volume;
}

void GameStateManager::SetTrue(eng::GameObject* target) {
  if (target) target->setActive(true);
}
void GameStateManager::SetFalse(eng::GameObject* target) {
  if (target) target->setActive(false);
}
void GameStateManager::ToggleObject(eng::GameObject* target) {
  if (target) target->setActive(!target->activeSelf());
}

void GameStateManager::ShowGameplayInfo(const std::string& msg, int hideTime) {
  setShown(gameplayInfo, false);
  if (gameplayInfoText) gameplayInfoText->text.clear();
  // Drops the hide still pending from an earlier message. Without this, a 3-second message shown 2
  // seconds after another would vanish after 1 second.
  cancelInvoke("HideGameplayInfo");
  setShown(gameplayInfo, true);
  if (gameplayInfoText) gameplayInfoText->text = msg;
  invoke("HideGameplayInfo", static_cast<float>(hideTime));
}

void GameStateManager::HideGameplayInfo() {
  setShown(gameplayInfo, false);
}

}  // namespace game
