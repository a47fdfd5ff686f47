// The fontconfig query behind FontLocator, and the lookup on a worker thread.
#include "engine/backend/sdl/FontLocator.h"

#include "engine/platform/Log.h"
#include "engine/platform/RegularFile.h"

#include <fmt/format.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <cstdlib>
#include <memory>

namespace engine {

#ifdef __EMSCRIPTEN__
// The page brings its font (passed with --font); there is no fontconfig to ask.
std::optional<FontFace> FontLocator::FindCjkFace() { return std::nullopt; }
#else
namespace {

constexpr FcChar32 kRequiredChars[] = {0x4E2D, 0x6E38};
constexpr const char* kPreferredFamily = "Noto Sans CJK SC";

// One deleter with an overload per fontconfig type, so FcPtr releases each kind with its own
// destroy function on every return path.
struct FcDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
    void operator()(FcObjectSet* o) const { FcObjectSetDestroy(o); }
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
template <class T>
using FcPtr = std::unique_ptr<T, FcDeleter>;

bool HasFamily(FcPattern* font, const char* family) {
    FcChar8* value = nullptr;
    // A font may carry several family names, for instance one per language, so each is compared
    // until the index runs out.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    return false;
}

// Lower is better: the preferred family first, then the weight nearest to regular, proportional
// faces before monospaced ones.
int Score(FcPattern* font) {
    // The steps keep the criteria apart. With fontconfig's weights of 80 for regular and 200 for
    // bold, a bold monospaced face of the preferred family scores 0 + 120 + 1000 = 1120 and still
    // beats a regular face of another family at 10000.
    int score = HasFamily(font, kPreferredFamily) ? 0 : 10000;
    // Stays in place when the pattern has no integer weight, so such a face counts as regular.
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    score += std::abs(weight - FC_WEIGHT_REGULAR);
    int spacing = FC_PROPORTIONAL;
    if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch && spacing == FC_MONO) score += 1000;
    return score;
}

}  // namespace

std::optional<FontFace> FontLocator::FindCjkFace() {
    // A private configuration, released after the query: the game needs fontconfig only here, and
    // the process-wide one (FcInit) is never freed.
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(), &FcConfigDestroy);
    if (!config) return std::nullopt;
    FcPtr<FcCharSet> chars(FcCharSetCreate());
    for (FcChar32 c : kRequiredChars) FcCharSetAddChar(chars.get(), c);
    FcPtr<FcPattern> pattern(FcPatternCreate());
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcPtr<FcObjectSet> objects(FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_WEIGHT, FC_SPACING, nullptr));
    FcPtr<FcFontSet> fonts(FcFontList(config.get(), pattern.get(), objects.get()));
    if (!fonts) return std::nullopt;

    FcPattern* best = nullptr;
    int bestScore = 0;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        const int score = Score(font);
        // Ties go to the smaller file name so the choice does not depend on the cache's order.
        if (best != nullptr) {
            FcChar8* bestFile = nullptr;
            FcPatternGetString(best, FC_FILE, 0, &bestFile);
            if (score > bestScore || (score == bestScore && FcStrCmp(file, bestFile) >= 0)) continue;
        }
        best = font;
        bestScore = score;
    }
    if (best == nullptr) return std::nullopt;

    FontFace face;
    FcChar8* file = nullptr;
    FcPatternGetString(best, FC_FILE, 0, &file);
    face.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(best, FC_INDEX, 0, &face.index);
    FcChar8* family = nullptr;
    if (FcPatternGetString(best, FC_FAMILY, 0, &family) == FcResultMatch) face.family = reinterpret_cast<const char*>(family);
    return face;
}
#endif

FoundFace FontLocator::Find(const std::optional<std::filesystem::path>& overrideFile) {
    FoundFace found;
    if (overrideFile) {
        FileProblem problem;
        if (IsReadableRegularFile(*overrideFile, problem)) {
            found.face = FontFace{*overrideFile, 0, overrideFile->filename().string()};
            return found;
        }
        found.problems.push_back(
            fmt::format("font file {} {}; looking for a CJK font instead", overrideFile->string(), problem.reason));
    }
    found.face = FindCjkFace();
    if (!found.face)
        found.problems.emplace_back(
            "no font with Chinese characters found (install fonts-noto-cjk or pass --font FILE); texts are not drawn");
    return found;
}

std::optional<FontFace> FontLocator::Resolve(const std::optional<std::filesystem::path>& overrideFile) {
    FoundFace found = Find(overrideFile);
    for (const auto& line : found.problems) Log::Error(line);
    return std::move(found.face);
}

PendingFace::PendingFace(std::optional<FontFace> face) {
    // A known face becomes a future that is already fulfilled, so Wait() returns at once and needs
    // no separate case. The shared state outlives this local promise.
    std::promise<FoundFace> known;
    known.set_value(FoundFace{std::move(face), {}});
    result_ = known.get_future().share();
}

PendingFace PendingFace::Start(std::optional<std::filesystem::path> overrideFile) {
    // Where no thread can be started, the lookup runs on the first thread that waits for it.
    return PendingFace(std::async(kBesideStart,
                                  [file = std::move(overrideFile)] { return FontLocator::Find(file); })
                           .share());
}

}  // namespace engine
