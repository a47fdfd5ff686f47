// Functions bound by name from a library opened with dlopen: the libraries the game opens only when it
// first needs them (libcurl, SDL_mixer, libsndfile).
#pragma once

#include <dlfcn.h>

#include <string>

namespace engine {

// Binds functions one after another and remembers the first one missing; after that it binds no more.
class LibraryBinder {
public:
    explicit LibraryBinder(void* library) : library_(library) {}

    template <class F>
    void operator()(const char* name, F& out) {
        if (!missing_.empty()) return;
        out = reinterpret_cast<F>(dlsym(library_, name));
        if (out == nullptr) missing_ = name;
    }
    // Empty while every function asked for was there.
    const std::string& missing() const { return missing_; }

private:
    void* library_;
    std::string missing_;
};

}  // namespace engine
