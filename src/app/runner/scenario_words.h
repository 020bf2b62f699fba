// Words of scenario lines: quoted texts and numbers as the commands read them.
#pragma once
#include <cmath>
#include <sstream>
#include <string>

namespace app {

inline bool isQuoted(const std::string& s) { return s.size() >= 2 && s.front() == '"' && s.back() == '"'; }
inline std::string unquote(const std::string& s) { return isQuoted(s) ? s.substr(1, s.size() - 2) : s; }

inline bool parseFloat(const std::string& s, float& out) {
  try {
    size_t n = 0;
    out = std::stof(s, &n);
    return n == s.size();
  } catch (...) {
    return false;
  }
}
inline bool parseInt(const std::string& s, int& out) {
  try {
    size_t n = 0;
    out = std::stoi(s, &n);
    return n == s.size();
  } catch (...) {
    return false;
  }
}
inline std::string floatText(float f) {
  std::ostringstream ss;
  ss << f;
  return ss.str();
}
inline bool near(float a, float b) { return std::fabs(a - b) <= 1e-9f + 1e-5f * std::fabs(b); }

}  // namespace app
