// Engine log: diagnostics for developers, never shown to the player.
#pragma once
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  void info(std::string_view msg) { write(LogLevel::Info, msg); }
  void warning(std::string_view msg) { write(LogLevel::Warning, msg); }
  void error(std::string_view msg) { write(LogLevel::Error, msg); }
  void write(LogLevel level, std::string_view msg);

  // Also append every line to this file (the runner's --log).
  bool openFile(const std::string& path);
  // Echo lines to stderr (on by default for the game, off in tests).
  void setEcho(bool on) { echo_ = on; }
  // Whether lines reach the terminal already, so that a caller showing an error there says it once.
  bool echoes() const { return echo_; }

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  std::ofstream file_;
  bool echo_ = false;
};

}  // namespace eng
