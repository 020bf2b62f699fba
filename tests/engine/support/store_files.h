// What the preferences store's tests read back: a file's bytes, and a log's error lines.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log.h"

namespace store_test {

inline std::string readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

inline std::vector<std::string> errorLines(const eng::Log& log) {
  std::vector<std::string> out;
  for (const auto& line : log.lines())
    if (line.starts_with("[error]")) out.push_back(line);
  return out;
}

}  // namespace store_test
