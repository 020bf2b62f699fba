// The settings panel (sound, music, colour option, quality) and the aim-sensitivity slider.
#pragma once
#include "engine/audio.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace game {

class Settings : public eng::Behaviour {
 public:
  eng::Ref<eng::Toggle> AmbientSound;
  eng::Ref<eng::Toggle> AmbientMusic;
  eng::Ref<eng::Toggle> amplifyColor;
  eng::Ref<eng::Toggle> lowQualityToggle;
  eng::Ref<eng::Toggle> midQualityToggle;
  eng::Ref<eng::Toggle> highQualityToggle;
  eng::Ref<eng::GameObject> loadingQuality;
  eng::Ref<eng::AudioSource> buttonAudioSource;
  eng::Ref<eng::AudioSource> bgMusicAudioSource;

  void onEnable() override { Initialization(); }
  void Initialization();
  void Set_AmbientSound();
  void Set_AmbientMusic();
  void Set_AmplifyColor();
  void SetQualityLevel(int id);
  void HideQuality();

 private:
  void InitQuality();
  void TurnSound();
  void TurnMusic();
  // Toggles set from code notify their listeners, which store the same value again; while the
  // panel shows the stored choices it must not write or click.
  bool showing_ = false;
};

class SenstivitySettings : public eng::Behaviour {
 public:
  eng::Ref<eng::Slider> slider;
  eng::Ref<eng::AudioSource> source;

  void onEnable() override { Init(); }
  void Init();
  void Test();
  float shown() const { return sen; }

 private:
  float sen = 0;
  bool showing_ = false;
};

// The nearest whole number, halfway values to the even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
float roundHalfToEven(float v);

void registerSettingsTypes(eng::TypeRegistry& reg);

}  // namespace game
