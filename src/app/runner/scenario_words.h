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
// The longest a command plays: about nine hours of 1/30 s frames.
inline constexpr int kMaxFrames = 1'000'000;
inline constexpr float kMaxSeconds = kMaxFrames / 30.0f;

// A count of frames: digits only, 0 to kMaxFrames.
inline bool parseFrames(const std::string& s, int& out) {
  if (s.empty() || s.size() > 7 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  long n = std::stol(s);
  if (n > kMaxFrames) return false;
  out = static_cast<int>(n);
  return true;
}
// Seconds of game play: a finite number from 0 to kMaxSeconds.
inline bool parseSeconds(const std::string& s, float& out) {
  return parseFloat(s, out) && std::isfinite(out) && out >= 0 && out <= kMaxSeconds;
}

inline std::string floatText(float f) {
  std::ostringstream ss;
  ss << f;
  return ss.str();
}
inline bool near(float a, float b) { return std::fabs(a - b) <= 1e-9f + 1e-5f * std::fabs(b); }

}  // namespace app
