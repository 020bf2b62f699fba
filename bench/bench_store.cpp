// Cost of one preferences write (a synced commit) and one read, on a store in a temp folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/prefs_store.h"

namespace {

namespace fs = std::filesystem;

struct TempStore {
  TempStore() {
    std::string tmpl = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) dir = tmpl;
    store.emplace(dir / "prefs.db", log);
  }
  ~TempStore() {
    store.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  eng::Log log;
  std::optional<eng::PrefsStore> store;
};

void BM_PrefsSetInt(benchmark::State& state) {
  TempStore t;
  int i = 0;
  for (auto _ : state) t.store->setInt("score", ++i);
  if (!t.store->persistent() || t.store->getInt("score") != i)
    state.SkipWithError("store not saving");
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsGetInt(benchmark::State& state) {
  TempStore t;
  t.store->setInt("score", 42);
  for (auto _ : state) benchmark::DoNotOptimize(t.store->getInt("score"));
}
BENCHMARK(BM_PrefsGetInt);

}  // namespace

BENCHMARK_MAIN();
