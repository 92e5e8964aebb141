// Cost of a durable flush of the preference store: one changed key among many, and the
// no-op flush when nothing changed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/preference_store.h"

namespace {

// A fresh directory for each benchmark run. Declare it before the store that uses it: locals are
// destroyed in reverse order, so the store is gone before its directory is removed.
struct BenchDir {
  std::string path;
  BenchDir() {
    // mkdtemp overwrites the six X's in place, so it needs this writable string and not a literal.
    std::string tmpl = (std::filesystem::temp_directory_path() / "scrivlet-prefs-bench-XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~BenchDir() {
    std::error_code ec;
    // The error_code form reports failures without throwing a filesystem error out of the
    // destructor.
    std::filesystem::remove_all(path, ec);
  }
};

void BM_FlushOneChangedKey(benchmark::State& state) {
  BenchDir dir;
  engine::PreferenceStore store(dir.path);
  for (int i = 0; i < state.range(0); ++i) store.SetInt("key" + std::to_string(i), i);
  store.Flush();
  int n = 0;
  for (auto _ : state) {
    // `n` grows each time, so the key never keeps its old value and the flush always has a change
    // to write.
    store.SetInt("key0", ++n);
    if (!store.Flush()) state.SkipWithError("flush failed");
  }
}
BENCHMARK(BM_FlushOneChangedKey)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FlushNothingChanged(benchmark::State& state) {
  BenchDir dir;
  engine::PreferenceStore store(dir.path);
  store.SetInt("k", 1);
  store.Flush();
  for (auto _ : state) benchmark::DoNotOptimize(store.Flush());
}
BENCHMARK(BM_FlushNothingChanged);

void BM_OpenStoreOf1000Keys(benchmark::State& state) {
  BenchDir dir;
  {
    // The inner scope destroys this store before the timed loop opens the same directory again.
    engine::PreferenceStore store(dir.path);
    for (int i = 0; i < 1000; ++i) store.SetString("key" + std::to_string(i), "value");
  }
  // Each iteration times opening the store, one lookup and its destruction.
  for (auto _ : state) {
    engine::PreferenceStore store(dir.path);
    benchmark::DoNotOptimize(store.HasKey("key1"));
  }
}
BENCHMARK(BM_OpenStoreOf1000Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
