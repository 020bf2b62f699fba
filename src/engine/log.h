// Engine log: diagnostics for developers, never shown to the player.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  // Lines kept in memory: at least the last kKeptLines, never more than twice as many, so that a
  // long run does not grow (the file and the terminal get every line).
  static constexpr size_t kKeptLines = 1000;

  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void info(std::string_view msg) { write(LogLevel::Info, msg); }
  void warning(std::string_view msg) { write(LogLevel::Warning, msg); }
  void error(std::string_view msg) { write(LogLevel::Error, msg); }
  void write(LogLevel level, std::string_view msg);

  // Also append every line to this file (the runner's --log), opened close-on-exec so that no
  // program the game starts inherits it. False (errno set) when it cannot be opened.
  bool openFile(const std::string& path);
  // Echo lines to stderr (on by default for the game, off in tests).
  void setEcho(bool on) { echo_ = on; }
  // Whether lines reach the terminal already, so that a caller showing an error there says it once.
  bool echoes() const { return echo_; }

  // The last lines, oldest first (see kKeptLines).
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  std::FILE* file_ = nullptr;
  bool echo_ = false;
};

}  // namespace eng
