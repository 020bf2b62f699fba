/* <spawn.h> for emscripten 3.1.6, whose C library lacks the glibc call that closes the files a
   started program would inherit; no_spawn.cpp gives it, with the rest of starting nothing. */
#pragma once
#include_next <spawn.h>

#ifdef __cplusplus
extern "C" {
#endif
int posix_spawn_file_actions_addclosefrom_np(posix_spawn_file_actions_t* actions, int from);
#ifdef __cplusplus
}
#endif
