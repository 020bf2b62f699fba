// The arguments of the tools beside the benchmarks: --help, or whole counts (and a folder) in a fixed
// order. Anything else is refused before the tool does any work, so a typo never runs a long check
// with a value it did not mean.
#pragma once
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tool {

struct Args {
  int argc;
  char** argv;
  const char* usage;  // "tool_soak [FRAMES=1000000] [RELOADS=1000]"
  int most;           // how many arguments the tool takes

  // Exits 0 after printing the usage on --help; exits 2 on an option or too many arguments.
  void check() const {
    for (int i = 1; i < argc; ++i) {
      if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
        std::printf("usage: %s\n", usage);
        std::exit(0);
      }
      if (argv[i][0] == '-' && argv[i][1] != '\0') refuse(std::string("unknown option '") + argv[i] + "'");
    }
    if (argc - 1 > most) refuse("too many arguments");
  }

  // Argument i as a whole number from `least` to `greatest`, or `fallback` when it is not given.
  long count(int i, const char* name, long fallback, long least, long greatest) const {
    if (i >= argc) return fallback;
    const char* text = argv[i];
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || errno != 0 || n < least || n > greatest)
      refuse(std::string(name) + " must be a whole number from " + std::to_string(least) + " to " +
             std::to_string(greatest) + ", not '" + text + "'");
    return n;
  }

  [[noreturn]] void refuse(const std::string& why) const {
    std::fprintf(stderr, "%s: %s\nusage: %s\n", argv[0], why.c_str(), usage);
    std::exit(2);
  }
};

}  // namespace tool
