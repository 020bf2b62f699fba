// Saving notices: the store's state, compared each frame with what the player was last told.
#include "game/menus/save_notices.h"

#include "engine/world.h"
#include "game/menus/info_dialoge.h"

namespace game {

void SaveNotices::onUpdate() {
  eng::World e = world();
  if (!e.hasPrefs()) return;
  const eng::PrefsStore& store = e.prefs();
  bool recovery = !toldRecovery_ && !store.recoveryNote().empty();
  eng::PrefsStore::Saving now = store.saving();
  // A failure mended before the player heard of it needs no word.
  bool changed = now != told_ && !(now == eng::PrefsStore::Saving::Saved && told_ == eng::PrefsStore::Saving::Saved);
  if (!recovery && !changed) return;
  auto* dialog = e.findFirst<InfoDialoge>();
  if (!dialog) return;
  std::string message;
  if (recovery) message = store.recoveryNote();
  if (changed) {
    const char* line = now == eng::PrefsStore::Saving::Failing ? kCannotSaveMessage
                       : now == eng::PrefsStore::Saving::NotSaved ? kNotSavedMessage
                                                                    : kSavedAgainMessage;
    message += (message.empty() ? "" : " ") + std::string(line);
  }
  dialog->ShowInformation(message);
  toldRecovery_ = true;
  told_ = now;
}

}  // namespace game
