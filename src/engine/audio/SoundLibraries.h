// libsndfile and SDL_mixer, loaded the first time a sound needs them rather than with the program.
#pragma once

#include <SDL_mixer.h>
#include <sndfile.h>

#include <string_view>

namespace engine {

// The libsndfile functions the engine calls (reading a sound file's header).
struct SndfileApi {
    decltype(&::sf_open) sf_open = nullptr;
    decltype(&::sf_close) sf_close = nullptr;
    decltype(&::sf_strerror) sf_strerror = nullptr;
};

// The SDL_mixer functions the mixer device calls. Mix_GetError is SDL's own SDL_GetError.
struct MixerApi {
    decltype(&::Mix_Init) Mix_Init = nullptr;
    decltype(&::Mix_Quit) Mix_Quit = nullptr;
    decltype(&::Mix_OpenAudio) Mix_OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) Mix_CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) Mix_AllocateChannels = nullptr;
    decltype(&::Mix_LoadWAV) Mix_LoadWAV = nullptr;
    decltype(&::Mix_FreeChunk) Mix_FreeChunk = nullptr;
    decltype(&::Mix_PlayChannel) Mix_PlayChannel = nullptr;
    decltype(&::Mix_HaltChannel) Mix_HaltChannel = nullptr;
    decltype(&::Mix_Pause) Mix_Pause = nullptr;
    decltype(&::Mix_Resume) Mix_Resume = nullptr;
    decltype(&::Mix_Volume) Mix_Volume = nullptr;
    decltype(&::Mix_Playing) Mix_Playing = nullptr;
};

// Linked into the program, SDL_mixer alone brought fourteen shared objects (FluidSynth, JACK, instpatch,
// GObject, readline, modplug ...) that every start mapped and relocated, even a headless run that never
// sounds a note. libsndfile is mapped anyway where SDL links PulseAudio (Debian's does), but opening it
// here keeps the clips' header reads off the start too. Each library is opened once per file name, at
// the first call, and stays loaded to the end of the process. Safe from any thread.
class SoundLibraries {
public:
    // Debian's names for the libraries' stable ABIs; the package depends on both.
    static constexpr const char* kSndfile = "libsndfile.so.1";
    static constexpr const char* kMixer = "libSDL2_mixer-2.0.so.0";

    // nullptr when the library is missing or lacks a function the engine calls; the first such call
    // for a file name logs one warning that says so and what the game does without it.
    static const SndfileApi* Sndfile(const char* file = kSndfile);
    static const MixerApi* Mixer(const char* file = kMixer);

    // Whether the library was opened by this loader; opens nothing.
    static bool IsLoaded(std::string_view file);
};

}  // namespace engine
