// A folder of its own for a benchmark's profile, removed with it.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

struct TempDir {
  explicit TempDir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(tmpl.data())) path = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};
