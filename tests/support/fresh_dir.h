// A new, empty folder under the system's temporary folder, unique to this process and call.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test_support {

inline std::filesystem::path freshDir(const std::string& prefix) {
  static int n = 0;
  auto dir = std::filesystem::temp_directory_path() /
             (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace test_support
