// Whole-process cost of a headless start: the game's executable from exec to exit, playing one
// frame of its first scene on a stored profile (the usual start of a test or tool run).
// Usage: bench_startup [benchmark options] [EXECUTABLE]; EXECUTABLE (another build of the game, for
// a side-by-side figure) defaults to this build's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string executable = WARRIOR_BINARY;

// One run of the game; false when it could not start or did not exit 0.
bool playOnce(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int failed = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  int status = 0;
  return failed == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_HeadlessStartup(benchmark::State& state) {
  char pattern[] = "/tmp/warrior-startup-XXXXXX";
  fs::path dir = mkdtemp(pattern);
  std::vector<std::string> words{executable, "--content", WARRIOR_CONTENT_DIR, "--headless", "--frames", "1",
                                 "--data-dir", (dir / "data").string(), "--log", (dir / "game.log").string()};
  if (!playOnce(words)) state.SkipWithError("the game did not start; see its log");  // writes the profile
  for (auto _ : state)
    if (!playOnce(words)) {
      state.SkipWithError("the game did not exit 0; see its log");
      break;
    }
  fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessStartup)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc > 2) {
    std::fprintf(stderr, "usage: %s [benchmark options] [EXECUTABLE]\n", argv[0]);
    return 2;
  }
  if (argc == 2) executable = argv[1];
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
