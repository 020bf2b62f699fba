// Runs a program of ours as a child process and waits for it: the tests that play the game as a
// whole process (a window run, a replay) share this.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace test_support {

// Environment settings for the child, KEY and VALUE each.
using Env = std::vector<std::pair<std::string, std::string>>;

// The child's exit code; -1 when it did not exit (a signal ended it) or could not start.
inline int runProgram(std::vector<std::string> args, const Env& env = {}) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    for (auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_support
