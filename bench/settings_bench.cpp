/*
 * Times one settings write and one settings read against a real store in a temporary directory.
 * Each benchmark opens its own store before the timed loop and reports an error instead of a time
 * if that fails, so setup and cleanup stay out of the figures.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/Settings.h"

namespace {

using engine::Settings;

// An open file store in a fresh temporary directory, removed afterwards.
class FileStore {
public:
    FileStore() {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char tmpl[] = "/tmp/amber_settings_bench_XXXXXX";
        if (mkdtemp(tmpl)) dir_ = tmpl;
        ok_ = !dir_.empty() && Settings::Open(dir_);
    }
    ~FileStore() {
        // The store is closed before its directory is deleted.
        Settings::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    bool ok() const { return ok_; }

private:
    std::string dir_;
    bool ok_ = false;
};

void BM_SettingsWrite(benchmark::State& state) {
    FileStore store;
    if (!store.ok()) return state.SkipWithError("cannot open a store");
    int i = 0;
    for (auto _ : state) Settings::SetInt("defaultCoins", ++i);  // each one a committed transaction
}
BENCHMARK(BM_SettingsWrite);

void BM_SettingsRead(benchmark::State& state) {
    FileStore store;
    if (!store.ok()) return state.SkipWithError("cannot open a store");
    Settings::SetFloat("gameCoins", 25.0f);
    for (auto _ : state) benchmark::DoNotOptimize(Settings::GetFloat("gameCoins"));
}
BENCHMARK(BM_SettingsRead);

}  // namespace
