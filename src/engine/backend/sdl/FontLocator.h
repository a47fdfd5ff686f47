// Finds the font file for the game's Chinese texts: an explicit file, else a CJK face from fontconfig.
#pragma once

#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// How start-up work is launched beside the main thread: on a worker thread; in the browser, which has
// none (waiting for one would stall the page for good), on the main thread when it is first waited for.
#ifdef __EMSCRIPTEN__
inline constexpr std::launch kBesideStart = std::launch::deferred;
#else
inline constexpr std::launch kBesideStart = std::launch::async | std::launch::deferred;
#endif

struct FontFace {
    std::filesystem::path file;
    int index = 0;       // face inside a collection (.ttc)
    std::string family;  // for the log line
};

// A lookup's outcome with the lines to log about it. The log belongs to the main thread, so a lookup
// on a worker thread hands its lines over instead of writing them.
struct FoundFace {
    std::optional<FontFace> face;
    std::vector<std::string> problems;
};

class FontLocator {
public:
    // A face that covers 中 and 游 (both common in the game's texts), Noto Sans CJK SC preferred, regular
    // weight preferred. The lookup goes by charset because a language query (':lang=zh') can match a
    // Latin-only font on some machines.
    static std::optional<FontFace> FindCjkFace();
    // `overrideFile` when given and readable, else FindCjkFace(); one problem line either way it fails.
    // Logs nothing, so any thread may call it.
    static FoundFace Find(const std::optional<std::filesystem::path>& overrideFile);
    // Find() with its problem lines logged.
    static std::optional<FontFace> Resolve(const std::optional<std::filesystem::path>& overrideFile);
};

// A face that is known, or is being found by FontLocator::Find on a worker thread: fontconfig reads its
// whole configuration first, which is worth doing beside the rest of the start rather than before it.
// Copies share one lookup; the last copy to go waits for the lookup's thread.
class PendingFace {
public:
    PendingFace() : PendingFace(std::nullopt) {}
    // Implicit, so that a known face (or none) can stand wherever a pending one is taken.
    PendingFace(std::optional<FontFace> face);
    explicit PendingFace(std::shared_future<FoundFace> result) : result_(std::move(result)) {}
    static PendingFace Start(std::optional<std::filesystem::path> overrideFile);

    // Blocks until the lookup is done; the result lives as long as a copy of this. Thread-safe; the
    // problems are the caller's to log.
    const FoundFace& Wait() const { return result_.get(); }

private:
    std::shared_future<FoundFace> result_;
};

}  // namespace engine
