// Reading and writing profile values written as text.
#include "app/shared/pref_value.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

bool allDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// [-]DIGITS.DIGITS[e[+-]DIGITS], with digits on at least one side of the point; or nan, inf, -inf,
// which a profile can hold.
bool floatForm(std::string_view s) {
  if (s == "nan" || s == "inf" || s == "-inf") return true;
  if (!s.empty() && s[0] == '-') s.remove_prefix(1);
  size_t e = s.find_first_of("eE");
  std::string_view mantissa = s.substr(0, e);
  if (e != std::string_view::npos) {
    std::string_view exp = s.substr(e + 1);
    if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) exp.remove_prefix(1);
    if (exp.empty() || !allDigits(exp)) return false;
  }
  size_t dot = mantissa.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view whole = mantissa.substr(0, dot), part = mantissa.substr(dot + 1);
  return (!whole.empty() || !part.empty()) && allDigits(whole) && allDigits(part);
}

}  // namespace

std::optional<PrefValue> parsePrefValue(const std::string& w) {
  PrefValue v;
  if (w.size() >= 2 && w.front() == '"' && w.back() == '"') {
    v.kind = PrefValue::Kind::Text;
    v.s = w.substr(1, w.size() - 2);
    return v;
  }
  std::string_view s = w;
  std::string_view digits = !s.empty() && s[0] == '-' ? s.substr(1) : s;
  if (!digits.empty() && allDigits(digits)) {
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v.i);
    if (ec == std::errc() && end == w.data() + w.size()) return v;
    return std::nullopt;  // out of the int range
  }
  if (!floatForm(s)) return std::nullopt;
  v.kind = PrefValue::Kind::Float;
  if (s == "nan") v.f = std::nanf("");
  else if (s == "inf" || s == "-inf") v.f = s[0] == '-' ? -INFINITY : INFINITY;
  else {
    errno = 0;
    char* end = nullptr;
    v.f = std::strtof(w.c_str(), &end);
    // Out of range: past the largest float, or so small it would read as zero. A value between
    // zero and the smallest normal float (subnormal) reads as itself.
    if (errno == ERANGE && (std::isinf(v.f) || v.f == 0)) return std::nullopt;
  }
  return v;
}

void writePref(eng::PrefsStore& store, const std::string& key, const PrefValue& v) {
  switch (v.kind) {
    case PrefValue::Kind::Int: store.setInt(key, v.i); break;
    case PrefValue::Kind::Float: store.setFloat(key, v.f); break;
    case PrefValue::Kind::Text: store.setString(key, v.s); break;
  }
}

}  // namespace app
