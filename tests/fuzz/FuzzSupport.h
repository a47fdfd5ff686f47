// Shared by the fuzz targets: the input as text, a quiet log (the readers log every refusal), and the
// enciphered store set up on test salts in memory.
#pragma once

#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/playerdata/GameSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

inline void QuietLog() {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
}

// The targets that read enciphered values: fixed test salts, settings kept in memory, a quiet log.
inline void UseTestCipher() {
    static const bool ready = [] {
        QuietLog();
        GameSettings::Set({{"cryptoPasswordSalt", 1234}, {"cryptoKeyDerivationSalt", "00112233445566778899aabbcc"}});
        engine::PlayerPrefs::UseInMemory();
        return true;
    }();
    (void)ready;
}

// A broken promise of a reader: stops the run where a debugger and the fuzzer both see it.
[[noreturn]] inline void Fault() { __builtin_trap(); }

}  // namespace fuzz
