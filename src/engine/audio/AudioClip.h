// A sound asset: its name, its length and the file it plays from. Devices decode it when they play it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    // Reads the file's header (WAV, Ogg Vorbis, FLAC, MP3 ... whatever libsndfile reads) for the length;
    // nullptr and one log line when it is missing or not a sound file.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
    // A clip with no sound data: the null device plays it for its length, the mixer device refuses it.
    // For tests and for content that only needs the timing.
    static std::shared_ptr<AudioClip> Silent(std::string name, double lengthSeconds);

    const std::string& name() const { return name_; }
    double length() const { return length_; }  // seconds
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Empty for a silent clip.
    const std::filesystem::path& filePath() const { return file_; }

private:
    AudioClip(std::string name, double length, int frequency, int channels, std::filesystem::path file)
        : name_(std::move(name)), length_(length), frequency_(frequency), channels_(channels), file_(std::move(file)) {}

    std::string name_;
    double length_;
    int frequency_;
    int channels_;
    std::filesystem::path file_;
};

}  // namespace engine
