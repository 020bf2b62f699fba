// Cost of one preferences write outside a frame (a synced commit), of one read, and of a frame of
// writes (one synced commit for all of them), on a store in a temp folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

// A read of a key the frame has written and not yet committed.
void BM_PrefsGetIntInFrame(benchmark::State& state) {
  TempStore t;
  t.store->beginFrame();
  t.store->setInt("score", 42);
  for (auto _ : state) benchmark::DoNotOptimize(t.store->getInt("score"));
  t.store->endFrame();
}
BENCHMARK(BM_PrefsGetIntInFrame);

// A frame that writes N keys, its commit included; one item is one write.
void BM_PrefsFrameOfWrites(benchmark::State& state) {
  TempStore t;
  const int n = static_cast<int>(state.range(0));
  std::vector<std::string> keys;
  for (int k = 0; k < n; ++k) keys.push_back("key" + std::to_string(k));
  int i = 0;
  for (auto _ : state) {
    t.store->beginFrame();
    for (const auto& key : keys) t.store->setInt(key, ++i);
    t.store->endFrame();
  }
  state.SetItemsProcessed(state.iterations() * n);
  if (!t.store->persistent() || t.store->getInt(keys.back()) != i || t.store->flushes() != state.iterations())
    state.SkipWithError("store not saving once per frame");
}
BENCHMARK(BM_PrefsFrameOfWrites)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
