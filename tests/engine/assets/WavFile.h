// Writes small PCM WAV files for the audio tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// Mono 16-bit silence of `frames` samples at `rate` Hz.
inline void WriteWav(const std::filesystem::path& file, std::uint32_t frames, std::uint32_t rate = 22050) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t data = frames * 2;
    out.write("RIFF", 4);
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data);
    out << std::string(data, '\0');
}
