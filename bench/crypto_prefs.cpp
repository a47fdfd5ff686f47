// Enciphered preference cost: a read and a write of a key already used in the run, so its key
// derivation is cached, on a settings store in a fresh folder. Goal: under 20 µs each (Release build).
#include "engine/prefs/PlayerPrefs.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/GameSettings.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

constexpr const char* kKey = "bench_gems";

// The settings store open on a temporary folder for one benchmark, removed afterwards.
class Store {
public:
    Store() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gm-bench-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        dir_ = pattern;
        engine::PlayerPrefs::Open(dir_);
        GameSettings::Load(GameSettings::DefaultPath());
        CPlayerPrefs::useRijndael(true);
        ok_ = CPlayerPrefs::SetInt(kKey, 1) && CPlayerPrefs::GetInt(kKey, -1) == 1;
    }
    ~Store() {
        engine::PlayerPrefs::Close();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    bool ok() const { return ok_; }

private:
    std::filesystem::path dir_;
    bool ok_ = false;
};

void BM_EncipheredRead(benchmark::State& state) {
    Store store;
    if (!store.ok()) {
        state.SkipWithError("the enciphered settings store did not open");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(CPlayerPrefs::GetInt(kKey, -1));
}

void BM_EncipheredWrite(benchmark::State& state) {
    Store store;
    if (!store.ok()) {
        state.SkipWithError("the enciphered settings store did not open");
        return;
    }
    int value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(CPlayerPrefs::SetInt(kKey, ++value));
    if (CPlayerPrefs::GetInt(kKey, -1) != value) state.SkipWithError("the last write did not read back");
}

BENCHMARK(BM_EncipheredRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncipheredWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
