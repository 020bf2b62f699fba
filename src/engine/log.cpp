// Engine log: kept in memory for tests and the runner, optionally echoed and written to a file.
#include "engine/log.h"

#include <iostream>

namespace eng {

namespace {
const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}
}  // namespace

void Log::write(LogLevel level, std::string_view msg) {
  std::string line = prefix(level);
  line += msg;
  if (echo_) std::cerr << line << '\n';
  if (file_.is_open()) file_ << line << '\n' << std::flush;
  lines_.push_back(std::move(line));
}

bool Log::openFile(const std::string& path) {
  file_.open(path, std::ios::app);
  return file_.is_open();
}

bool Log::contains(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace eng
