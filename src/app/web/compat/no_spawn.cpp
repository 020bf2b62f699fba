// WebAssembly under node or in a browser starts no processes, and emscripten's C library lacks the
// call: starting one fails as it does where the program is missing, and the caller logs it.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
  return ENOSYS;
}

// Nothing is started, so there is nothing to close.
extern "C" int posix_spawn_file_actions_addclosefrom_np(posix_spawn_file_actions_t*, int) { return 0; }
