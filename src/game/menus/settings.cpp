// Settings panel and sensitivity slider: every choice is stored the moment it is made.
#include "game/menus/settings.h"

#include <cmath>

#include "engine/fields.h"
#include "engine/services.h"
#include "game/menus/click.h"
#include "game/profile/prefs_manager.h"

namespace game {

namespace {
// Carries the stored options to the panel's toggles and slider, and the player's changes back to
// PrefsManager. Enabling the panel runs Initialization, which sets the toggles with showing_
// raised so that their handlers return early, then switches the sound and music objects to match.
// A quality choice is stored first and then read back by InitQuality, which reselects the toggles
// and sets the engine's level. On is stored as 3 and off as 0; a missing toggle counts as off.
int flag(const eng::Ref<eng::Toggle>& t) { return t && t->isOn ? 3 : 0; }
void setOn(const eng::Ref<eng::Toggle>& t, bool on) {
  if (t) t->setIsOn(on);
}
}  // namespace

void Settings::Initialization() {
  showing_ = true;
  setOn(AmbientSound, PrefsManager::GetAmbientSound() == 3);
  setOn(amplifyColor, PrefsManager::GetAmbientColor() == 3);
  setOn(AmbientMusic, PrefsManager::GetAmbientMusic() == 3);
  InitQuality();
  showing_ = false;
  // These two read the toggles, not the store, so they must come after the setOn calls above.
  TurnSound();
  TurnMusic();
}

void Settings::InitQuality() {
  const int q = PrefsManager::GetQuality();
  // Called both from Initialization, with the guard already up, and from SetQualityLevel, with it
  // down, so the caller's value is put back rather than a fixed false.
  bool wasShowing = showing_;
  showing_ = true;
  // Only 0, 3 and 5 have a toggle. Any other stored level, say 2, leaves the toggles as they are
  // but is still applied below.
  if (q == 0 || q == 3 || q == 5) {
    setOn(lowQualityToggle, q == 0);
    setOn(midQualityToggle, q == 3);
    setOn(highQualityToggle, q == 5);
  }
  showing_ = wasShowing;
  quality().setLevel(q, true);  // at once, with its costly changes
}

void Settings::TurnSound() {
  if (buttonAudioSource) buttonAudioSource->gameObject()->setActive(AmbientSound && AmbientSound->isOn);
}

void Settings::TurnMusic() {
  if (bgMusicAudioSource) bgMusicAudioSource->gameObject()->setActive(AmbientMusic && AmbientMusic->isOn);
}

void Settings::Set_AmbientSound() {
  if (showing_) return;
  PrefsManager::SetAmbientSound(flag(AmbientSound));
  // Switched before the click, which uses the source on this same object: when sound goes on, the
  // object is already active.
  TurnSound();
  playClick(buttonAudioSource);
}

void Settings::Set_AmbientMusic() {
  if (showing_) return;
  PrefsManager::SetAmbientMusic(flag(AmbientMusic));
  TurnMusic();
  playClick(buttonAudioSource);
}

void Settings::Set_AmplifyColor() {
  if (showing_) return;
  PrefsManager::SetAmbientColor(flag(amplifyColor));
  playClick(buttonAudioSource);
}

void Settings::SetQualityLevel(int id) {
  if (showing_) return;
  playClick(buttonAudioSource);
  if (loadingQuality) loadingQuality->setActive(true);
  invoke("HideQuality", 2);
  // Must precede InitQuality, which takes the level from the store and not from id.
  PrefsManager::SetQuality(id);
  InitQuality();
}

void Settings::HideQuality() {
  if (loadingQuality) loadingQuality->setActive(false);
}

float roundHalfToEven(float v) {
  float r = std::floor(v);
  float rest = v - r;
  // floor keeps rest between 0 and 1 for negative values too: -2.5 gives r = -3 and rest 0.5,
  // fmod(-3, 2) is -1, so r is odd and becomes -2.
  if (rest > 0.5f || (rest == 0.5f && std::fmod(r, 2.0f) != 0)) r += 1;
  return r;
}

void SenstivitySettings::Init() {
  sen = roundHalfToEven(PrefsManager::GetSensitivity());
  if (!slider) return;
  // Keeps Test from storing the rounded value: a stored 4.6 shows as 5 and stays 4.6 until the
  // player moves the slider.
  showing_ = true;
  slider->setValue(sen);
  showing_ = false;
}

void SenstivitySettings::Test() {
  if (showing_ || !slider) return;
  if (source) source->Play();
  PrefsManager::SetSensitivity(slider->value);
}

void registerSettingsTypes(eng::TypeRegistry& reg) {
  using S = Settings;
  reg.add<S>("Settings")
      .field("AmbientSound", &S::AmbientSound)
      .field("AmbientMusic", &S::AmbientMusic)
      .field("amplifyColor", &S::amplifyColor)
      .field("lowQualityToggle", &S::lowQualityToggle)
      .field("midQualityToggle", &S::midQualityToggle)
      .field("highQualityToggle", &S::highQualityToggle)
      .field("loadingQuality", &S::loadingQuality)
      .field("buttonAudioSource", &S::buttonAudioSource)
      .field("bgMusicAudioSource", &S::bgMusicAudioSource)
      .method("Initialization", &S::Initialization)
      .method("Set_AmbientSound", &S::Set_AmbientSound)
      .method("Set_AmbientMusic", &S::Set_AmbientMusic)
      .method("Set_AmplifyColor", &S::Set_AmplifyColor)
      .method("SetQualityLevel", &S::SetQualityLevel)
      .method("HideQuality", &S::HideQuality);
  reg.add<SenstivitySettings>("SenstivitySettings")
      .field("slider", &SenstivitySettings::slider)
      .field("source", &SenstivitySettings::source)
      .method("Init", &SenstivitySettings::Init)
      .method("Test", &SenstivitySettings::Test);
}

}  // namespace game
