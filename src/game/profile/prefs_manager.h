// The player profile: every key the game stores, read and written through the engine's store.
#pragma once
#include <cstdint>
#include <string>

namespace game {

// stored + amount, taken in 64 bits and held to the int range, as the adding setters store it: an
// edited or very old profile near the limit must not wrap into the opposite sign.
int addWithoutWrap(int stored, std::int64_t amount);

// Static operations only. Each call goes to eng::World::current().prefs() at once, so nothing here
// can go stale across engines, scenes or a cleared store. Flags hold 3 for yes, 0 (or absent) for no.
class PrefsManager {
 public:
  PrefsManager() = delete;

  static constexpr const char* FirstRunPref = "FirstRun";
  static constexpr const char* IsGDPRSetPref = "IsGDPRSet";
  static constexpr const char* GDPRValuePref = "GDPRValue";
  static constexpr const char* AmbientSoundPref = "AmbientSound";
  static constexpr const char* AmbientMusicPref = "AmbientMusic";
  static constexpr const char* AmbientColorPref = "AmbientColor";
  static constexpr const char* QualityPref = "Quality";
  static constexpr const char* ResolutionPref = "Resolution";
  static constexpr const char* PlayerNamePref = "PlayerName";
  static constexpr const char* IsPlayerNameSetPref = "IsPlayerNameSet";
  static constexpr const char* CashPref = "Cash";
  static constexpr const char* MapPref = "Map";
  static constexpr const char* LevelsOfStory_OnePref = "LevelsOfStory_One";
  static constexpr const char* LevelsOfStory_TwoPref = "LevelsOfStory_Two";
  static constexpr const char* CurrentLevelOfStoryOnePref = "CurrentLevelOfStoryOne";
  static constexpr const char* CurrentLevelOfStoryTwoPref = "CurrentLevelOfStoryTwo";
  static constexpr const char* CurrentlySelectedPlayerPref = "CurrentlySelectedPlayer";
  static constexpr const char* CurrentlySelectedSkinPref = "CurrentlySelectedSkin";
  // Followed directly by the sniper index: "UnlockPlayer0", "UnlockPlayer12".
  static constexpr const char* UnlockPlayerPref = "UnlockPlayer";
  static constexpr const char* RateGamePref = "RateGame";
  static constexpr const char* SensitivityPref = "Sensitivity";
  static constexpr const char* TutorialPref = "SwipeTut";
  static constexpr const char* NextPref = "Next";
  static constexpr const char* HeadshotPref = "Headshot";
  static constexpr const char* EnemyKilledPred = "EnemyKilled";
  static constexpr const char* NightModePref = "NightMode";

  static int GetFirstRun();
  static void SetFirstRun(int value);
  static int GetIsGDPRSet();
  static void SetIsGDPRSet(int value);
  static int GetGDPRValue();
  static void SetGDPRValue(int value);
  static int GetAmbientSound();
  static void SetAmbientSound(int value);
  static int GetAmbientMusic();
  static void SetAmbientMusic(int value);
  static int GetAmbientColor();
  static void SetAmbientColor(int value);
  static int GetQuality();
  static void SetQuality(int value);
  static int GetResolution();
  static void SetResolution(int value);
  static std::string GetPlayerName();
  static void SetPlayerName(const std::string& value);
  static int GetIsPlayerNameSet();
  static void SetIsPlayerNameSet(int value);

  static int GetCash();
  // Adds `amount` to the balance (it is not the new balance).
  static void SetCash(int amount);
  // Subtracts `amount`; a larger amount than the balance leaves it negative, as stored profiles expect.
  static void DeductCash(int amount);

  static int GetMap();
  static void SetSMap(int value);
  static int GetLevelsOfStory_One();
  static void SetLevelsOfStory_One(int value);
  static int GetLevelsOfStory_Two();
  static void SetLevelsOfStory_Two(int value);
  static int GetCurrentLevelOfStoryOne();
  static void SetCurrentLevelOfStoryOne(int value);
  static int GetCurrentLevelOfStoryTwo();
  static void SetCurrentLevelOfStoryTwo(int value);
  static int GetCurrentlySelectedPlayer();
  static void SetCurrentlySelectedPlayer(int value);
  static int GetCurrentlySelectedSkinPref();
  static void SetCurrentlySelectedSkinPref(int value);
  static int GetUnlockPlayer(int index);
  static void SetUnlockPlayer(int index, int value);
  static int GetRateGame();
  static void SetRateGame(int value);
  static float GetSensitivity();
  static void SetSensitivity(float value);
  static int GetTutorials();
  static void SetTutorials(int value);
  static int GetNext();
  static void SetNext(int value);

  static int GetHeadshot();
  static void SetHeadshot(int amount);  // adds
  static int GetEnemyKilled();
  static void SetEnemyKilled(int amount);  // adds
  static int GetNightMode();
  static void SetNightMode(int value);

  static void DeleteAllData();

  // True while the profile has no "FirstRun" marker, or holds it as the int 0.
  static bool IsFirstRun();
  // Writes the first-run values only while IsFirstRun() (so a second call writes nothing),
  // in the profile's fixed order, then SetCash(startingScore), which adds to whatever balance is
  // stored, and "FirstRun" 3 last. True when it wrote them.
  static bool ApplyFirstRunValues(int startingScore);
};

}  // namespace game
