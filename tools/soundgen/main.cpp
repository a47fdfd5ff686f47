// soundgen: synthesises every effect and both music loops into assets/sounds and writes its manifest.
#include "Audio.h"
#include "Effects.h"
#include "Music.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Renders the sounds one after another, writes each to the output folder and finishes with a JSON
// manifest describing them. Two lambdas in main do the repeated work: effect stores a WAV, music
// stores an Ogg file and, on request, a WAV copy for listening. Both append an entry to the shared
// list, so the manifest follows the order of the calls. Folders are created first because the
// writers only open files. Any standard exception ends the run with exit code 1.
double Seconds(const snd::Buffer& b) { return static_cast<double>(b.size()) / snd::kRate; }

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's sounds (WAV effects, Ogg Vorbis music) and assets/sounds/manifest.json"};
    std::string out = GM_SOUND_DEFAULT_OUT;
    std::string audition;
    app.add_option("--out", out, "output folder")->capture_default_str();
    app.add_option("--audition", audition, "also write the music loops as WAV into this folder, for listening");
    // On bad arguments or --help this macro returns from main, before any folder or file is
    // touched.
    CLI11_PARSE(app, argc, argv);

    try {
        const std::filesystem::path dir(out);
        std::filesystem::create_directories(dir / "effects");
        std::filesystem::create_directories(dir / "music");
        nlohmann::json list = nlohmann::json::array();

        const auto effect = [&](const std::string& file, const snd::Buffer& b, const std::string& kind,
                                const std::string& name, int value, const std::string& purpose) {
            // Writing comes before listing, so a file that fails throws and never gets an entry.
            snd::WriteWav((dir / file).string(), b);
            // Pairs that start with a string become a JSON object. The length is rounded to
            // milliseconds, so a button click of about 5292 samples is listed as 0.12.
            list.push_back({{"file", file}, {"kind", kind}, {"name", name}, {"value", value},
                            {"seconds", std::round(Seconds(b) * 1000) / 1000}, {"loop", false},
                            {"description", purpose}});
        };
        // Sound.Button and Sound.Others, in enumeration order.
        effect("effects/button_default.wav", snd::ButtonClick(), "Sound.Button", "Default", 0,
               "button click, played by every clickable control");
        effect("effects/slide.wav", snd::Slide(), "Sound.Others", "Slide", 0,
               "a tile slides into place; also undo and redo");
        effect("effects/win.wav", snd::Win(), "Sound.Others", "Win", 1, "the level-complete dialog is shown");
        effect("effects/get_star.wav", snd::GetStar(), "Sound.Others", "GetStar", 2, "the ball collects a star");
        effect("effects/ball_end.wav", snd::BallEnd(), "Sound.Others", "BallEnd", 3,
               "the ball run ends at the goal");
        // i is zero-based for WinStar, which indexes a three-entry table with it, while file and
        // name count from 1. The values run from 4 to 6, following BallEnd's 3.
        for (int i = 0; i < 3; ++i) {
            effect("effects/star" + std::to_string(i + 1) + ".wav", snd::WinStar(i), "Sound.Others",
                   "Star" + std::to_string(i + 1), 4 + i,
                   "star " + std::to_string(i + 1) + " of the level-complete dialog appears");
        }

        const auto music = [&](const std::string& file, const snd::MusicInfo& m, const std::string& name, int value,
                               const std::string& purpose) {
            snd::WriteOgg((dir / file).string(), m.samples, 0.3f);
            if (!audition.empty()) {
                std::filesystem::create_directories(audition);
                // The listening copy is named after the manifest name, as in Background1.wav, and
                // gets no entry of its own.
                snd::WriteWav((std::filesystem::path(audition) / (name + ".wav")).string(), m.samples);
            }
            // seconds comes from the score rather than the sample count: 12 bars of 4 beats at 100
            // bpm make 28.8.
            list.push_back({{"file", file}, {"kind", "Music.Type"}, {"name", name}, {"value", value},
                            {"seconds", std::round(m.seconds * 1000) / 1000}, {"loop", true}, {"bpm", m.bpm},
                            {"bars", m.bars}, {"description", purpose}});
        };
        music("music/background1.ogg", snd::Background1(), "Background1", 1,
              "background loop 1: bright C major, plucked melody over soft pads");
        music("music/background2.ogg", snd::Background2(), "Background2", 2,
              "background loop 2: gentle F major waltz with a music-box melody");

        const nlohmann::json root = {
            {"generator", "tools/soundgen"},
            {"format", "mono, 44100 Hz; effects 16-bit PCM WAV, music Ogg Vorbis"},
            {"note", "The music files end exactly on their loop point (the reverb tail is folded into the start), "
                     "so they loop without a seam."},
            {"sounds", list}};
        // Opened only after every sound is written, so a failure before this point leaves an
        // earlier manifest as it was, even if some sound files have already been replaced.
        std::ofstream f(dir / "manifest.json");
        if (!f) throw std::runtime_error("cannot write " + (dir / "manifest.json").string());
        f << root.dump(2) << '\n';
        std::cout << "soundgen: " << list.size() << " sounds in " << out << '\n';
    } catch (const std::exception& e) {
        std::cerr << "soundgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
