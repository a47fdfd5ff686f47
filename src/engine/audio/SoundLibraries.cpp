// Opening libsndfile and SDL_mixer with dlopen (in the browser: linked in) and binding the functions the engine calls.
#include "engine/audio/SoundLibraries.h"

#ifndef __EMSCRIPTEN__
#include "engine/platform/LibraryBinder.h"
#endif
#include "engine/platform/Log.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace engine {
namespace {

#ifndef __EMSCRIPTEN__
// Load picks this overload or the mixer one by the type of the table it fills. Each string has to
// be the library's exported symbol name; one that isn't found makes Load turn down the whole
// library.
void BindAll(LibraryBinder& bind, SndfileApi& api) {
    bind("sf_open", api.sf_open);
    bind("sf_close", api.sf_close);
    bind("sf_strerror", api.sf_strerror);
}

void BindAll(LibraryBinder& bind, MixerApi& api) {
    bind("Mix_Init", api.Mix_Init);
    bind("Mix_Quit", api.Mix_Quit);
    bind("Mix_OpenAudio", api.Mix_OpenAudio);
    bind("Mix_CloseAudio", api.Mix_CloseAudio);
    bind("Mix_AllocateChannels", api.Mix_AllocateChannels);
    bind("Mix_LoadWAV", api.Mix_LoadWAV);
    bind("Mix_FreeChunk", api.Mix_FreeChunk);
    bind("Mix_PlayChannel", api.Mix_PlayChannel);
    bind("Mix_HaltChannel", api.Mix_HaltChannel);
    bind("Mix_Pause", api.Mix_Pause);
    bind("Mix_Resume", api.Mix_Resume);
    bind("Mix_Volume", api.Mix_Volume);
    bind("Mix_Playing", api.Mix_Playing);
}
#endif

// One lock guards the tables of both libraries. As a function-local static it is built on first
// use, even when that comes from another static's initialiser.
std::mutex& LoaderMutex() {
    static std::mutex mutex;
    return mutex;
}

// Every file name asked for, loaded or not. Entries are never erased, so the pointers handed out stay valid.
template <class Api>
std::map<std::string, std::optional<Api>, std::less<>>& Opened() {
    // Each Api type gets a map of its own, so one file name can have an entry in both. std::less<>
    // lets find take a const char* or string_view without building a string.
    static std::map<std::string, std::optional<Api>, std::less<>> opened;
    return opened;
}

#ifdef __EMSCRIPTEN__
// The browser has no dlopen: both libraries are linked into the program and bound directly, and the
// file name only keys the table.
void BindDirectly(SndfileApi& api) {
    api.sf_open = &::sf_open;
    api.sf_close = &::sf_close;
    api.sf_strerror = &::sf_strerror;
}
void BindDirectly(MixerApi& api) {
    api.Mix_Init = &::Mix_Init;
    api.Mix_Quit = &::Mix_Quit;
    api.Mix_OpenAudio = &::Mix_OpenAudio;
    api.Mix_CloseAudio = &::Mix_CloseAudio;
    api.Mix_AllocateChannels = &::Mix_AllocateChannels;
    api.Mix_LoadWAV = &::Mix_LoadWAV;
    api.Mix_FreeChunk = &::Mix_FreeChunk;
    api.Mix_PlayChannel = &::Mix_PlayChannel;
    api.Mix_HaltChannel = &::Mix_HaltChannel;
    api.Mix_Pause = &::Mix_Pause;
    api.Mix_Resume = &::Mix_Resume;
    api.Mix_Volume = &::Mix_Volume;
    api.Mix_Playing = &::Mix_Playing;
}

// Linked-in functions are there from the start, so this version has no failure path and ignores
// the warning text; the parameter keeps the callers the same on both platforms.
template <class Api>
const Api* Load(const char* file, std::string_view) {
    std::lock_guard lock(LoaderMutex());
    auto& opened = Opened<Api>();
    if (auto it = opened.find(file); it != opened.end()) return it->second ? &*it->second : nullptr;
    Api bound;
    BindDirectly(bound);
    return &*opened.emplace(file, bound).first->second;
}
#else
template <class Api>
const Api* Load(const char* file, std::string_view withoutIt) {
    // Held through dlopen and the log call, so threads racing for the same name open it once and
    // warn once.
    std::lock_guard lock(LoaderMutex());
    auto& opened = Opened<Api>();
    // An empty optional records an earlier failure: later calls get nullptr with no new dlopen and
    // no second warning.
    if (auto it = opened.find(file); it != opened.end()) return it->second ? &*it->second : nullptr;

    std::optional<Api> api;
    std::string why;
    // RTLD_LOCAL: the libraries' symbols are reached only through the bound pointers.
    if (void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
        LibraryBinder bind(library);
        Api bound;
        BindAll(bind, bound);
        if (bind.missing().empty()) {
            // Copied only when every function was found, so no caller sees a half-filled table.
            // The handle is then dropped without dlclose, which keeps the library mapped and the
            // pointers usable.
            api = bound;
        } else {
            why = "it has no " + bind.missing();
            dlclose(library);
        }
    } else {
        // dlerror may return null, and a std::string must not be built from that.
        const char* error = dlerror();
        why = error != nullptr ? error : "not found";
    }
    if (!api) Log::WarningF("Sound: {} cannot be loaded ({}); {}", file, why, withoutIt);
    // Failures are stored too. The result must point into the map, since the local api dies on
    // return.
    const auto& entry = opened.emplace(file, std::move(api)).first->second;
    return entry ? &*entry : nullptr;
}

#endif

}  // namespace

const SndfileApi* SoundLibraries::Sndfile(const char* file) {
    return Load<SndfileApi>(file, "sound lengths cannot be read and every clip ends as it starts");
}

const MixerApi* SoundLibraries::Mixer(const char* file) {
    return Load<MixerApi>(file, "the game runs without sound");
}

// A name never asked for and one that failed to load both give false. The lambda is generic
// because the two maps differ in type.
bool SoundLibraries::IsLoaded(std::string_view file) {
    std::lock_guard lock(LoaderMutex());
    auto loaded = [&](const auto& opened) {
        auto it = opened.find(file);
        return it != opened.end() && it->second.has_value();
    };
    return loaded(Opened<SndfileApi>()) || loaded(Opened<MixerApi>());
}

}  // namespace engine
