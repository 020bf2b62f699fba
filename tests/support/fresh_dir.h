// A new, empty folder under the system's temporary folder, unique to this process and call. Made by
// mkdtemp, since a name from the process id alone can meet a folder an earlier run left behind
// under a reused id, profile and all.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace test_support {

inline std::filesystem::path freshDir(const std::string& prefix) {
  std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a folder like " + name);
  return name;
}

}  // namespace test_support
