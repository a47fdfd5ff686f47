// Shared by the fuzz targets: the input as text, and a quiet log (the readers log every refusal).
#pragma once

#include "engine/platform/Log.h"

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

// A broken promise of a reader: stops the run where a debugger and the fuzzer both see it.
[[noreturn]] inline void Fault() { __builtin_trap(); }

}  // namespace fuzz
