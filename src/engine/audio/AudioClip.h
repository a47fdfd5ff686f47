// A sound asset: its name, its length and the file it plays from. Devices decode it when they play it.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class AudioClip {
public:
    // A clip of a sound file (WAV, Ogg Vorbis, FLAC, MP3 ... whatever libsndfile reads); nullptr and one
    // log line when there is no such file. The file's header is read the first time the clip's length,
    // rate or channels are asked, not here: the game loads every clip at start, and a start that sounds
    // nothing (or plays on the mixer device, which decodes without the header) then never loads
    // libsndfile. A file that turns out not to be a sound is reported then, once, and its clip has length 0.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
    // A clip with no sound data: the null device plays it for its length, the mixer device refuses it.
    // For tests and for content that only needs the timing.
    static std::shared_ptr<AudioClip> Silent(std::string name, double lengthSeconds);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    double length() const { return Header().length; }  // seconds
    int frequency() const { return Header().frequency; }
    int channels() const { return Header().channels; }
    // Empty for a silent clip.
    const std::filesystem::path& filePath() const { return file_; }

private:
    struct FileHeader {
        double length = 0;
        int frequency = 0;
        int channels = 0;
    };
    AudioClip(std::string name, std::filesystem::path file, FileHeader header)
        : name_(std::move(name)), file_(std::move(file)), header_(header) {}
    // Reads the file's header once, from whichever thread asks first.
    const FileHeader& Header() const;

    std::string name_;
    std::filesystem::path file_;
    mutable std::once_flag headerRead_;
    mutable FileHeader header_;  // a silent clip's is set at creation; a file's is read by Header()
};

}  // namespace engine
