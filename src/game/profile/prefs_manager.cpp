// The player profile's getters and setters, each a direct read or write of the engine's store.
#include "game/profile/prefs_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/prefs_store.h"
#include "engine/world.h"

namespace game {

namespace {

// Turns profile questions into reads and writes of a keyed store. store() asks for the current
// world's store on every call, so a current world must exist and no value is cached here. Plain
// setters replace the stored value, while SetCash, DeductCash, SetHeadshot and SetEnemyKilled read
// it, apply the amount through addWithoutWrap and write the result. The first-run pair builds on
// these setters: IsFirstRun tests a marker, and ApplyFirstRunValues writes a starting profile and
// then that marker.
eng::PrefsStore& store() { return eng::World::current().prefs(); }

int readInt(const char* key) { return store().getInt(key); }
void writeInt(const char* key, int value) { store().setInt(key, value); }

// The index is not range-checked. The prefix ends in a letter and to_string adds no padding, so
// two different indices never share a key.
std::string unlockKey(int index) { return PrefsManager::UnlockPlayerPref + std::to_string(index); }

}  // namespace

int addWithoutWrap(int stored, std::int64_t amount) {
  // The stored value is widened before the addition; adding first and widening afterwards would
  // overflow in int.
  std::int64_t sum = static_cast<std::int64_t>(stored) + amount;
  // 2147483000 plus 1000 gives 2147484000, which is held to 2147483647. The type is spelled out
  // because the limits are int and sum is 64-bit, so clamp could not deduce one type.
  sum = std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  return static_cast<int>(sum);
}

int PrefsManager::GetFirstRun() { return readInt(FirstRunPref); }
void PrefsManager::SetFirstRun(int value) { writeInt(FirstRunPref, value); }
int PrefsManager::GetIsGDPRSet() { return readInt(IsGDPRSetPref); }
void PrefsManager::SetIsGDPRSet(int value) { writeInt(IsGDPRSetPref, value); }
int PrefsManager::GetGDPRValue() { return readInt(GDPRValuePref); }
void PrefsManager::SetGDPRValue(int value) { writeInt(GDPRValuePref, value); }
int PrefsManager::GetAmbientSound() { return readInt(AmbientSoundPref); }
void PrefsManager::SetAmbientSound(int value) { writeInt(AmbientSoundPref, value); }
int PrefsManager::GetAmbientMusic() { return readInt(AmbientMusicPref); }
void PrefsManager::SetAmbientMusic(int value) { writeInt(AmbientMusicPref, value); }
int PrefsManager::GetAmbientColor() { return readInt(AmbientColorPref); }
void PrefsManager::SetAmbientColor(int value) { writeInt(AmbientColorPref, value); }
int PrefsManager::GetQuality() { return readInt(QualityPref); }
void PrefsManager::SetQuality(int value) { writeInt(QualityPref, value); }
int PrefsManager::GetResolution() { return readInt(ResolutionPref); }
void PrefsManager::SetResolution(int value) { writeInt(ResolutionPref, value); }
std::string PrefsManager::GetPlayerName() { return store().getString(PlayerNamePref); }
void PrefsManager::SetPlayerName(const std::string& value) { store().setString(PlayerNamePref, value); }
int PrefsManager::GetIsPlayerNameSet() { return readInt(IsPlayerNameSetPref); }
void PrefsManager::SetIsPlayerNameSet(int value) { writeInt(IsPlayerNameSetPref, value); }

int PrefsManager::GetCash() { return readInt(CashPref); }
// With 200 stored, SetCash(50) writes 250. A caller that passes a new total instead of a
// difference would inflate the balance.
void PrefsManager::SetCash(int amount) { writeInt(CashPref, addWithoutWrap(GetCash(), amount)); }
void PrefsManager::DeductCash(int amount) {
  // Widened before the sign changes, because the lowest int has no positive counterpart in int. A
  // balance of 100 less 250 is stored as -150.
  writeInt(CashPref, addWithoutWrap(GetCash(), -static_cast<std::int64_t>(amount)));
}

int PrefsManager::GetMap() { return readInt(MapPref); }
// The setter for GetMap despite the different name: both use MapPref.
void PrefsManager::SetSMap(int value) { writeInt(MapPref, value); }
int PrefsManager::GetLevelsOfStory_One() { return readInt(LevelsOfStory_OnePref); }
void PrefsManager::SetLevelsOfStory_One(int value) { writeInt(LevelsOfStory_OnePref, value); }
int PrefsManager::GetLevelsOfStory_Two() { return readInt(LevelsOfStory_TwoPref); }
void PrefsManager::SetLevelsOfStory_Two(int value) { writeInt(LevelsOfStory_TwoPref, value); }
int PrefsManager::GetCurrentLevelOfStoryOne() { return readInt(CurrentLevelOfStoryOnePref); }
void PrefsManager::SetCurrentLevelOfStoryOne(int value) { writeInt(CurrentLevelOfStoryOnePref, value); }
int PrefsManager::GetCurrentLevelOfStoryTwo() { return readInt(CurrentLevelOfStoryTwoPref); }
void PrefsManager::SetCurrentLevelOfStoryTwo(int value) { writeInt(CurrentLevelOfStoryTwoPref, value); }
int PrefsManager::GetCurrentlySelectedPlayer() { return readInt(CurrentlySelectedPlayerPref); }
void PrefsManager::SetCurrentlySelectedPlayer(int value) { writeInt(CurrentlySelectedPlayerPref, value); }
int PrefsManager::GetCurrentlySelectedSkinPref() { return readInt(CurrentlySelectedSkinPref); }
void PrefsManager::SetCurrentlySelectedSkinPref(int value) { writeInt(CurrentlySelectedSkinPref, value); }
// Goes to the store directly, as the key is a built std::string and readInt takes a const char*.
int PrefsManager::GetUnlockPlayer(int index) { return store().getInt(unlockKey(index)); }
void PrefsManager::SetUnlockPlayer(int index, int value) { store().setInt(unlockKey(index), value); }
int PrefsManager::GetRateGame() { return readInt(RateGamePref); }
void PrefsManager::SetRateGame(int value) { writeInt(RateGamePref, value); }
// Kept as a float and not rounded here; SenstivitySettings rounds only the value it shows.
float PrefsManager::GetSensitivity() { return store().getFloat(SensitivityPref); }
void PrefsManager::SetSensitivity(float value) { store().setFloat(SensitivityPref, value); }
int PrefsManager::GetTutorials() { return readInt(TutorialPref); }
void PrefsManager::SetTutorials(int value) { writeInt(TutorialPref, value); }
int PrefsManager::GetNext() { return readInt(NextPref); }
void PrefsManager::SetNext(int value) { writeInt(NextPref, value); }

int PrefsManager::GetHeadshot() { return readInt(HeadshotPref); }
// Takes the headshots to add, not the new total: 7 stored and 2 passed gives 9.
void PrefsManager::SetHeadshot(int amount) { writeInt(HeadshotPref, addWithoutWrap(GetHeadshot(), amount)); }
int PrefsManager::GetEnemyKilled() { return readInt(EnemyKilledPred); }
void PrefsManager::SetEnemyKilled(int amount) {
  writeInt(EnemyKilledPred, addWithoutWrap(GetEnemyKilled(), amount));
}
int PrefsManager::GetNightMode() { return readInt(NightModePref); }
void PrefsManager::SetNightMode(int value) { writeInt(NightModePref, value); }

// The first-run marker goes too, so IsFirstRun() is true right afterwards. Splash relies on this
// by deleting before it tests, which gives the wiped profile its starting values in the same
// start.
void PrefsManager::DeleteAllData() { store().deleteAll(); }

// hasKey is needed beside the fallback of 1: with getInt alone, a missing marker would read as 1
// and a new profile would be taken for an old one.
bool PrefsManager::IsFirstRun() {
  // A marker of another type (a damaged or hand-edited profile) is still a marker: the first-run
  // values would replace the player's name and add the starting cash again.
  return !store().hasKey(FirstRunPref) || store().getInt(FirstRunPref, 1) == 0;
}

bool PrefsManager::ApplyFirstRunValues(int startingScore) {
  // Protects the balance above all: the other setters would write the same values again, but
  // SetCash would add startingScore a second time.
  if (!IsFirstRun()) return false;
  SetIsGDPRSet(3);
  SetAmbientSound(3);
  SetAmbientMusic(3);
  // Level 0 is the one the settings panel shows on its low quality toggle. The colour option is
  // not written here, so in an empty profile it stays absent and counts as off.
  SetQuality(0);
  SetPlayerName("Ruvorori");
  SetIsPlayerNameSet(1);  // 1, not 3: the name is still the one given here
  SetLevelsOfStory_One(1);
  SetLevelsOfStory_Two(1);
  SetSMap(1);
  // Sniper 0 is unlocked and then selected, so the new profile's selection points at one it owns.
  SetUnlockPlayer(0, 3);
  SetCurrentlySelectedPlayer(0);
  SetSensitivity(5.0f);
  SetTutorials(3);
  SetCash(startingScore);
  // The marker goes last: a start killed half-way through must run the whole set again, not leave
  // a profile with no open level and no sniper that is never repaired.
  SetFirstRun(3);
  return true;
}

}  // namespace game
