// The header of a scenario file: the scene, seed, profile and window size a run starts from, written
// as comment lines at the top ("# scene: NAME", "# seed: N", "# pref: KEY=VALUE", "# window: WxH")
// and read before the first scene loads, as the scenario tests' harness reads them.
#pragma once
#include <istream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/shared/pref_value.h"
#include "engine/prefs_store.h"

namespace app {

inline constexpr int kMinWindow = 64, kMaxWindow = 8192;  // pixels, each way

struct ScenarioHeader {
  std::string scene;                                      // empty: the build list's first
  std::optional<unsigned> seed;                           // none: the default
  std::vector<std::pair<std::string, PrefValue>> prefs;  // written before the first scene
  int sceneLine = 0;                                      // the line that named the scene
  // The window the play was recorded in (each from kMinWindow to kMaxWindow); 0 when unsaid, as in
  // a recording older than this line.
  int width = 0, height = 0;
};

// WIDTHxHEIGHT, each from kMinWindow to kMaxWindow; false (and nothing set) for anything else.
bool windowSize(const std::string& text, int& width, int& height);
// The header fields of the file's leading comment block; a field it cannot read goes to `problems`
// with its line number, and is left out.
ScenarioHeader readScenarioHeader(std::istream& in, std::vector<std::string>& problems);
// The header as lines of a scenario file: `# pref: KEY=VALUE`, or with the key (and a text value)
// in double quotes with C escapes when the plain form cannot carry them.
std::string headerText(const ScenarioHeader& header);

// Every value of the profile, ordered by key.
std::vector<std::pair<std::string, PrefValue>> profileOf(const eng::PrefsStore& store);
// A value as a scenario line writes it: 5, 4.5 (a float keeps its point), "text" (as written after
// `# pref:`, verbatim); `quoted` escapes quotes and backslashes, for words the runner splits.
std::string prefText(const PrefValue& v, bool quoted = false);
// The shortest decimal text that reads back as exactly this float ("nan", "inf", "-inf" if not finite).
std::string exactFloat(float f);
// A float as the store lists it (PrefsStore::dump), not finite ones included.
float floatOf(const std::string& stored);

}  // namespace app
