// Letter-by-letter typing as a timed routine; letters are whole UTF-8 characters.
#include "kits/typing/type_text.h"

#include <cmath>

#include "engine/log.h"

namespace kits {

namespace {
// Types a text through a coroutine that rewrites the text element with an ever longer prefix. Stop
// raises generation_, and a routine started under an older number steps out when it next wakes, so
// Begin can restart at any time.
float seconds(float v) { return std::isfinite(v) && v > 0 ? v : 0; }

// Byte lengths of the first 1, 2, ... characters of s.
std::vector<size_t> letterEnds(const std::string& s) {
  std::vector<size_t> ends;
  // A byte of the form 10xxxxxx continues a character, so an end is noted only before a byte that
  // starts one or at the end of the text: "aé" has 3 bytes and gives 1 and 3.
  for (size_t i = 1; i <= s.size(); ++i)
    if (i == s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ends.push_back(i);
  return ends;
}
}  // namespace

void TypeText::Begin(std::string text) { Begin(std::move(text), startDelay); }

void TypeText::Begin(std::string text, float delay) {
  auto* target = getComponent<eng::Text>();
  if (!target) {
    log().error(gameObject()->path() + ": TypeText needs a Text on its object");
    return;
  }
  if (!gameObject()->activeInHierarchy()) {
    log().warning(gameObject()->path() + ": TypeText cannot type on a hidden object");
    return;
  }
  // Stop has to run before generation_ is handed to the new routine, which would otherwise be
  // outdated at once.
  Stop();
  target->text.clear();
  typing_ = true;
  startRoutine(run(std::move(text), seconds(delay), generation_));
}

void TypeText::Stop() {
  ++generation_;
  typing_ = false;
}

eng::Routine TypeText::run(std::string text, float delay, unsigned generation) {
  if (delay > 0) co_await eng::WaitSeconds{delay};
  std::vector<size_t> ends = letterEnds(text);
  for (size_t i = 0; i < ends.size(); ++i) {
    auto* target = getComponent<eng::Text>();
    if (generation != generation_ || !target) co_return;
    target->text = text.substr(0, ends[i]);
    if (i + 1 < ends.size()) co_await eng::WaitSeconds{seconds(letterInterval)};
  }
  // An outdated routine leaves typing_ alone, since the flag may now belong to a newer one.
  if (generation == generation_) typing_ = false;
}

}  // namespace kits
