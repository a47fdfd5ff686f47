// Resource lookup over the asset roots, with every found file checked to lie inside its root.
#include "engine/assets/Resources.h"

#include "engine/assets/AssetLocation.h"

#include "engine/audio/AudioClip.h"
#include "engine/platform/Graphics.h"
#include "engine/platform/Log.h"
#include "engine/platform/RegularFile.h"

#include <algorithm>
#include <array>
#include <span>
#include <system_error>

#ifndef GM_ASSET_DIR
// Turns resource paths without extensions into texts, pictures and sounds. A path is first checked
// as text, then tried under each root in order with each extension of its kind, and the file found
// must resolve to a place inside that root. The player's level folder comes first but can supply
// level records only. Pictures and sounds are cached by resource path, while texts are read anew
// on each call; Configure drops the caches because the same path may then mean another file.
#define GM_ASSET_DIR "assets"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// A level or ad record is a few kilobytes; anything this large is not one of ours.
constexpr std::uintmax_t kMaxTextBytes = 16u << 20;

// In order of preference when one folder holds the same name with two extensions.
std::span<const std::string_view> Extensions(AssetKind kind) {
    // The arrays are static because the returned span only points at them and must outlive this
    // call.
    static constexpr std::array<std::string_view, 2> kText{".json", ".txt"};
    static constexpr std::array<std::string_view, 3> kPicture{".png", ".jpg", ".jpeg"};
    static constexpr std::array<std::string_view, 4> kSound{".wav", ".ogg", ".mp3", ".flac"};
    switch (kind) {
        case AssetKind::Text: return kText;
        case AssetKind::Picture: return kPicture;
        case AssetKind::Sound: return kSound;
    }
    return {};
}

// True when `file` (after following every symlink) lies inside `r`, a root already made canonical.
bool Inside(const fs::path& r, const fs::path& file) {
    // An empty root is what CanonicalRoot returns for one it cannot resolve; nothing counts as
    // inside it.
    if (r.empty()) return false;
    std::error_code ec;
    const fs::path f = fs::canonical(file, ec);
    if (ec) return false;
    // Compares whole components, so /a/levels2 is not inside /a/levels although the text starts
    // the same.
    auto [ri, fi] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
    return ri == r.end();
}

void LogRefused(std::string_view resourcePath, std::string_view why) {
    // The path is cut to 200 bytes so that a huge one cannot flood the log.
    Log::ErrorF("Resources: refused the resource path '{}' ({})", resourcePath.substr(0, 200), why);
}

}  // namespace

// Checks the text alone, before it is joined to a root: an absolute path would replace the root in
// the join, and ".." would climb out of it. Links are left to Inside, which needs the file to
// exist.
bool IsValidResourcePath(std::string_view path, bool allowEmpty) {
    if (path.empty()) return allowEmpty;
    if (path.front() == '/') return false;
    // Read as unsigned so that the bytes of UTF-8 names, 0x80 and up, are not taken for control
    // characters.
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f || c == '\\') return false;
    size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: for "a/" the second round
    // starts at 2 and finds an empty part. For "a/b" start ends at 4 and the loop stops.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

AssetLoader::AssetLoader(Engine& engine) : engine_(engine), assets_(LocateAssetDirectory()) {}

AssetLoader::~AssetLoader() = default;

fs::path AssetLoader::LocateAssetDirectory(const std::optional<fs::path>& explicitDir) {
    // An explicit folder is returned unchecked, without falling back to another.
    if (explicitDir && !explicitDir->empty()) return *explicitDir;
    const AssetLocation found = AssetLocation::Find(AssetSearch::ForThisProcess(std::nullopt));
    // Nothing usable: the checkout's folder, so the caller's own error names a concrete place.
    return found.dir ? *found.dir : fs::path(GM_ASSET_DIR);
}

void AssetLoader::Configure(const fs::path& assetDirectory, const std::optional<fs::path>& dataDirectory,
                            UserRecordRule userRecords) {
    assets_ = assetDirectory;
    userRecords_ = std::move(userRecords);
    userLevels_ = dataDirectory && !dataDirectory->empty() ? *dataDirectory / "levels" : fs::path();
    ClearCaches();
    std::error_code ec;
    if (!fs::is_directory(assets_, ec))
        Log::ErrorF("Resources: the assets folder '{}' does not exist; levels, sounds and pictures will be missing",
                    assets_.string());
}

void AssetLoader::ClearCaches() {
    pictures_.clear();
    missingPictures_.clear();
    clips_.clear();
    canonicalRoots_.clear();
    reportedFiles_.clear();
    picturesRenderer_ = nullptr;
}

// The order is the precedence: the player's levels override the shipped ones, and
// "Classic/World_1/Level_1" is looked for under "levels" before the asset folder itself.
std::vector<AssetLoader::Root> AssetLoader::Roots() const {
    std::vector<Root> roots;
    if (!userLevels_.empty()) roots.push_back({userLevels_, true, true});
    roots.push_back({assets_ / "levels", true, false});
    roots.push_back({assets_, false, false});
    return roots;
}

const fs::path& AssetLoader::CanonicalRoot(const fs::path& dir) const {
    // Each root is resolved once: a scene's worth of pictures would otherwise read every link of the
    // root's path again for each file.
    // A root that does not exist yet (the user's level folder before the first save) is asked again.
    static const fs::path none;
    auto it = canonicalRoots_.find(dir);
    if (it == canonicalRoots_.end()) {
        std::error_code ec;
        fs::path r = fs::canonical(dir, ec);
        // Failures are not cached, so the root is found once the folder has been created. Until
        // then Inside rejects everything under it.
        if (ec) return none;
        it = canonicalRoots_.emplace(dir, std::move(r)).first;
    }
    return it->second;
}

void AssetLoader::ReportSkipped(const fs::path& file, const FileProblem& problem) const {
    // Once: a picture or a record is looked up again by every screen that shows it.
    if (reportedFiles_.insert(file).second) Log::ErrorF("Resources: '{}' {}; skipped", file.string(), problem.reason);
}

std::optional<fs::path> AssetLoader::FindIn(const Root& root, std::string_view resourcePath, AssetKind kind,
                                            bool& refused) const {
    for (std::string_view ext : Extensions(kind)) {
        fs::path candidate = root.dir / fs::path(std::string(resourcePath) + std::string(ext));
        // Opened (without waiting, were it a FIFO) and closed again: what cannot be read here is passed
        // over for the next place, so a directory or an unreadable file in the user level folder gives
        // way to the shipped record.
        FileProblem problem;
        if (!IsReadableRegularFile(candidate, problem)) {
            if (problem.kind != FileProblem::Kind::Missing) ReportSkipped(candidate, problem);
            continue;
        }
        if (!Inside(CanonicalRoot(root.dir), candidate)) {
            refused = true;
            return std::nullopt;
        }
        return candidate;
    }
    return std::nullopt;
}

std::optional<fs::path> AssetLoader::Find(std::string_view resourcePath, AssetKind kind, AssetRoots roots) const {
    if (!IsValidResourcePath(resourcePath)) {
        LogRefused(resourcePath, "not a relative path inside the assets");
        return std::nullopt;
    }
    for (const Root& root : Roots()) {
        if (root.textOnly && kind != AssetKind::Text) continue;
        if (root.levelsOnly && roots == AssetRoots::ShippedOnly) continue;
        // Whatever a player drops into the data folder must not replace the achievement rewards or
        // the ad records; only levels may come from there.
        if (root.levelsOnly && !userRecords_.Accepts(resourcePath)) continue;
        bool refused = false;
        if (auto file = FindIn(root, resourcePath, kind, refused)) return file;
        if (refused) {
            LogRefused(resourcePath, "it leads outside '" + root.dir.string() + "' through a link");
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<TextAsset> AssetLoader::ReadText(const fs::path& file, std::string name) const {
    FileProblem problem;
    auto text = ReadRegularFile(file, kMaxTextBytes, problem);
    if (!text) {
        ReportSkipped(file, problem);
        return std::nullopt;
    }
    return TextAsset{std::move(name), std::move(*text), file};
}

std::optional<TextAsset> AssetLoader::LoadText(std::string_view resourcePath, AssetRoots roots) const {
    auto file = Find(resourcePath, AssetKind::Text, roots);
    if (!file) return std::nullopt;
    const size_t slash = resourcePath.rfind('/');
    return ReadText(*file, std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1)));
}

std::vector<TextAsset> AssetLoader::LoadAllText(std::string_view folder) const {
    if (!IsValidResourcePath(folder, true)) {
        LogRefused(folder, "not a relative folder inside the assets");
        return {};
    }
    struct Found {
        fs::path file;
        size_t root;
        size_t rank;  // position of the extension in the preference list
    };
    std::map<std::string, Found> byName;
    const std::vector<Root> roots = Roots();
    const auto extensions = Extensions(AssetKind::Text);
    for (size_t r = 0; r < roots.size(); ++r) {
        if (roots[r].levelsOnly && !userRecords_.AcceptsFolder(folder)) continue;
        std::error_code ec;
        const fs::path dir = folder.empty() ? roots[r].dir : roots[r].dir / fs::path(std::string(folder));
        if (!fs::is_directory(dir, ec)) continue;
        if (!Inside(CanonicalRoot(roots[r].dir), dir)) {
            LogRefused(folder, "it leads outside '" + roots[r].dir.string() + "' through a link");
            continue;
        }
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path& file = it->path();
            const std::string fileName = file.filename().string();
            if (fileName.empty() || fileName.front() == '.') continue;  // editor and backup leftovers
            const auto ext = std::find(extensions.begin(), extensions.end(), file.extension().string());
            if (ext == extensions.end()) continue;
            FileProblem problem;
            if (!IsReadableRegularFile(file, problem)) {
                if (problem.kind != FileProblem::Kind::Missing) ReportSkipped(file, problem);
                continue;
            }
            if (!Inside(CanonicalRoot(roots[r].dir), file)) {
                LogRefused(std::string(folder) + "/" + fileName, "it leads outside '" + roots[r].dir.string() + "' through a link");
                continue;
            }
            const size_t rank = static_cast<size_t>(ext - extensions.begin());
            const std::string stem = file.stem().string();
            if (roots[r].levelsOnly && !userRecords_.Accepts(std::string(folder) + "/" + stem)) continue;
            auto found = byName.find(stem);
            if (found == byName.end())
                byName.emplace(stem, Found{file, r, rank});
            else if (found->second.root == r && rank < found->second.rank)
                found->second = Found{file, r, rank};
        }
        if (ec) Log::ErrorF("Resources: cannot list '{}' ({})", dir.string(), ec.message());
    }

    std::vector<std::pair<std::string, std::string>> order;  // file name, record name
    order.reserve(byName.size());
    for (const auto& [name, found] : byName) order.emplace_back(found.file.filename().string(), name);
    std::sort(order.begin(), order.end());

    std::vector<TextAsset> assets;
    assets.reserve(order.size());
    for (const auto& [fileName, name] : order)
        if (auto asset = ReadText(byName.at(name).file, name)) assets.push_back(std::move(*asset));
    return assets;
}

// Returns null while there is no renderer, without recording the picture as missing, so a later
// call can still load it.
std::shared_ptr<Texture> AssetLoader::LoadPicture(std::string_view resourcePath) {
    auto* graphics = engine_.FindService<Graphics>();
    Renderer* renderer = graphics != nullptr ? graphics->renderer() : nullptr;
    if (renderer == nullptr) return nullptr;
    // Textures belong to the renderer that made them, so a new renderer starts with empty caches;
    // a picture the old one could not read gets another try.
    if (renderer != picturesRenderer_) {
        pictures_.clear();
        missingPictures_.clear();
        picturesRenderer_ = renderer;
    }
    // The cache holds weak references: a texture lives only as long as someone uses it. An expired
    // entry falls through to a fresh load, and insert_or_assign replaces it.
    if (auto it = pictures_.find(resourcePath); it != pictures_.end())
        if (auto texture = it->second.lock()) return texture;
    if (missingPictures_.count(resourcePath) != 0) return nullptr;
    auto file = Find(resourcePath, AssetKind::Picture);
    // A path with no file is not remembered as missing, so a file added later is found by the next
    // call.
    if (!file) return nullptr;
    // A picture the renderer cannot read is remembered as missing, so it is reported once.
    auto texture = renderer->LoadPicture(file->string());
    if (texture)
        pictures_.insert_or_assign(std::string(resourcePath), texture);
    else
        missingPictures_.emplace(resourcePath);
    return texture;
}

std::shared_ptr<AudioClip> AssetLoader::LoadAudioClip(std::string_view resourcePath) {
    if (auto it = clips_.find(resourcePath); it != clips_.end()) return it->second;
    auto file = Find(resourcePath, AssetKind::Sound);
    if (!file) return nullptr;
    auto clip = AudioClip::Load(*file);
    // The result is stored whatever Load returned, so each path is loaded once until the caches
    // are cleared. Only a path with no file is searched for again.
    clips_.emplace(std::string(resourcePath), clip);
    return clip;
}

AssetLoader& Resources::Get() { return Engine::Get().Service<AssetLoader>(); }

}  // namespace engine
