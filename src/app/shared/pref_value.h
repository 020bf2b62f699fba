// A profile value as scenarios and the command line write it: an int, a float written with a
// point, or "text" in double quotes.
#pragma once
#include <optional>
#include <string>

#include "engine/prefs_store.h"

namespace app {

struct PrefValue {
  enum class Kind { Int, Float, Text } kind = Kind::Int;
  int i = 0;
  float f = 0;
  std::string s;
};

// Nothing when the text is none of the three forms: an int of digits with an optional minus, a
// float of digits with a point (an exponent may follow; nan, inf and -inf as a profile can hold
// them), or a text in double quotes; or when a number is out of its type's range.
std::optional<PrefValue> parsePrefValue(const std::string& written);
void writePref(eng::PrefsStore& store, const std::string& key, const PrefValue& value);
// What a value must look like, for error messages.
inline const char* kPrefValueForms = "a value is an int, a float written with a point, or \"text\"";

}  // namespace app
