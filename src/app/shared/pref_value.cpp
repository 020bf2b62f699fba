// Reading and writing profile values written as text.
#include "app/shared/pref_value.h"

#include <cmath>

namespace app {

std::optional<PrefValue> parsePrefValue(const std::string& w) {
  PrefValue v;
  if (w.size() >= 2 && w.front() == '"' && w.back() == '"') {
    v.kind = PrefValue::Kind::Text;
    v.s = w.substr(1, w.size() - 2);
    return v;
  }
  try {
    size_t n = 0;
    if (w.find('.') == std::string::npos) {
      v.i = std::stoi(w, &n);
      if (n == w.size()) return v;
    }
    v.kind = PrefValue::Kind::Float;
    v.f = std::stof(w, &n);
    if (n == w.size() && std::isfinite(v.f)) return v;
  } catch (...) {
  }
  return std::nullopt;
}

void writePref(eng::PrefsStore& store, const std::string& key, const PrefValue& v) {
  switch (v.kind) {
    case PrefValue::Kind::Int: store.setInt(key, v.i); break;
    case PrefValue::Kind::Float: store.setFloat(key, v.f); break;
    case PrefValue::Kind::Text: store.setString(key, v.s); break;
  }
}

}  // namespace app
