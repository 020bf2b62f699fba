// Application services and quality levels.
#include "engine/services.h"

namespace eng {

void Application::openUrl(const std::string& address) {
  // Recorded first and whether or not there is a platform, which may be null.
  urls_.push_back(address);
  if (platform_) platform_->openAddress(address);
}

void Application::vibrate() {
  ++vibrations_;
  if (platform_) platform_->vibrate();
}

void QualitySettings::setLevel(int id, bool applyExpensiveChanges) {
  int last = static_cast<int>(names_.size()) - 1;
  // Out-of-range ids go to the nearest level: with three levels, 7 becomes 2 and -1 becomes 0,
  // each with a warning.
  int held = id < 0 ? 0 : id > last ? last : id;
  if (held != id)
    log_.warning("quality level " + std::to_string(id) + " does not exist; using " + std::to_string(held) +
                 " (" + names_[static_cast<size_t>(held)] + ")");
  level_ = held;
  expensiveApplied_ = applyExpensiveChanges;
}

}  // namespace eng
