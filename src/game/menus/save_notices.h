// Tells the player, through the information dialog of the screen in front of them, when their
// progress cannot be saved, when it is saved again, and what was kept of a damaged saved game.
#pragma once
#include "engine/object.h"
#include "engine/prefs_store.h"

namespace game {

inline constexpr const char* kCannotSaveMessage = "Your progress cannot be saved at the moment. Free some space on the device.";
inline constexpr const char* kSavedAgainMessage = "Your progress is saved again.";
inline constexpr const char* kNotSavedMessage = "Your progress cannot be saved on this device: it will be lost when the game closes.";

// Lives in the persistent scene for the whole run; a notice waits for a screen with a dialog.
class SaveNotices : public eng::Behaviour {
 public:
  static constexpr const char* kObjectName = "SaveNotices";
  void onUpdate() override;

 private:
  eng::PrefsStore::Saving told_ = eng::PrefsStore::Saving::Saved;
  bool toldRecovery_ = false;
};

}  // namespace game
