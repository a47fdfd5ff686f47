// Mono sample buffers and the two file writers: 16-bit PCM WAV and Ogg Vorbis.
#pragma once

#include <string>
#include <vector>

namespace snd {

constexpr int kRate = 44100;

using Buffer = std::vector<float>;

void RemoveDc(Buffer& b);
// Scales the buffer so its loudest sample sits at peak (0..1); silence stays silence.
void Normalize(Buffer& b, float peak);
// Short fades at both ends keep effects free of clicks.
void FadeEdges(Buffer& b, double inSeconds, double outSeconds);

// Both throw std::runtime_error when the file cannot be written.
void WriteWav(const std::string& path, const Buffer& b);
// quality: libvorbis VBR quality, -0.1 … 1.0.
void WriteOgg(const std::string& path, const Buffer& b, float quality);

}  // namespace snd
