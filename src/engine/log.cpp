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

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::write(LogLevel level, std::string_view msg) {
  std::string line = prefix(level);
  line += msg;
  if (echo_) std::cerr << line << '\n';
  if (file_) {
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
  }
  if (lines_.size() >= 2 * kKeptLines) lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(kKeptLines));
  lines_.push_back(std::move(line));
}

bool Log::openFile(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "ae");  // e: close-on-exec
  return file_ != nullptr;
}

bool Log::contains(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace eng
