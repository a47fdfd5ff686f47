// The asset loader: records by resource path from the user level folder and the shipped assets.
#pragma once

#include "engine/core/Engine.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
class Renderer;
class Texture;
struct FileProblem;

// A text record (.json or .txt): its name is the file name without the extension.
struct TextAsset {
    std::string name;
    std::string text;
    std::filesystem::path filePath;
};

enum class AssetKind { Text, Picture, Sound };

// What may be read from the player's own record folder: the game's rule (its level records), given to the
// loader at start-up. The engine itself knows no record names, so without a rule nothing is read there.
struct UserRecordRule {
    std::function<bool(std::string_view resourcePath)> record;  // a record's resource path
    std::function<bool(std::string_view folder)> folder;        // a folder such records lie in

    bool Accepts(std::string_view resourcePath) const { return record && record(resourcePath); }
    bool AcceptsFolder(std::string_view folder_) const { return folder && folder(folder_); }
};

// Which roots a lookup may take a record from: all of them, or the shipped assets alone (for a caller
// that refused what the user level folder holds and goes back to the shipped record).
enum class AssetRoots { All, ShippedOnly };

// Resource paths are relative, '/'-separated and written without the extension
// ("Classic/World_0/Level_3", "Ad/Init/OPPO/banner"). They are looked up in the roots in order:
//   1. the user level folder (<data dir>/levels; the editor saves there), only the records the game's
//      UserRecordRule accepts (its level records); everything else comes from the shipped assets alone;
//   2. <assets>/levels, text records only;
//   3. <assets> itself.
// A path that tries to leave its root ("..", an absolute path, a symlink pointing outside) is refused
// with one log line. A file that cannot be read (a directory or a FIFO with its name, no permission)
// is passed over for the next root, with one log line the first time. Main thread only.
class AssetLoader : public EngineService {
public:
    explicit AssetLoader(Engine& engine);
    ~AssetLoader() override;

    // The assets folder: the explicit one when given, else what AssetLocation finds for this process
    // (variable, installed folder, checkout), else the checkout's folder.
    static std::filesystem::path LocateAssetDirectory(const std::optional<std::filesystem::path>& explicitDir = std::nullopt);

    // Start-up: the assets folder, the data directory (the user level folder is <dataDir>/levels) and the
    // game's rule for what may be read from the user level folder (by default nothing).
    void Configure(const std::filesystem::path& assetDirectory, const std::optional<std::filesystem::path>& dataDirectory,
                   UserRecordRule userRecords = {});
    const std::filesystem::path& assetDirectory() const { return assets_; }
    // Where the editor writes levels; empty when no data directory was given.
    const std::filesystem::path& userLevelDirectory() const { return userLevels_; }

    // The file holding a record of this kind, or nullopt (missing, or refused with a log line).
    std::optional<std::filesystem::path> Find(std::string_view resourcePath, AssetKind kind,
                                              AssetRoots roots = AssetRoots::All) const;
    std::optional<TextAsset> LoadText(std::string_view resourcePath, AssetRoots roots = AssetRoots::All) const;
    // Every text record directly in a folder (subfolders are not entered), merged over the roots with the
    // earlier root winning for a name, sorted by file name in byte order.
    std::vector<TextAsset> LoadAllText(std::string_view folder) const;
    // A picture as a texture of the drawing service's renderer, cached by resource path; nullptr when
    // the picture is missing or nothing draws (headless without a renderer).
    std::shared_ptr<Texture> LoadPicture(std::string_view resourcePath);
    // A sound clip (.wav, .ogg, .mp3, .flac), cached by resource path.
    std::shared_ptr<AudioClip> LoadAudioClip(std::string_view resourcePath);
    void ClearCaches();

private:
    struct Root {
        std::filesystem::path dir;
        bool textOnly;
        bool levelsOnly;  // only records the user record rule accepts may come from it
    };
    std::vector<Root> Roots() const;
    // The record's file in one root: nullopt when absent; sets `refused` when the path left the root.
    std::optional<std::filesystem::path> FindIn(const Root& root, std::string_view resourcePath, AssetKind kind,
                                                bool& refused) const;
    std::optional<TextAsset> ReadText(const std::filesystem::path& file, std::string name) const;
    // One line for a file passed over because it cannot be read, the first time it is.
    void ReportSkipped(const std::filesystem::path& file, const FileProblem& problem) const;
    // The root with every link followed; empty when it does not exist (then nothing lies inside it).
    const std::filesystem::path& CanonicalRoot(const std::filesystem::path& dir) const;

    Engine& engine_;
    std::filesystem::path assets_;
    std::filesystem::path userLevels_;
    UserRecordRule userRecords_;
    // Held weakly: a picture lives as long as something that draws it does (the scene on screen), and
    // is shared by all of them meanwhile. Pictures that could not be read are remembered as missing.
    std::map<std::string, std::weak_ptr<Texture>, std::less<>> pictures_;
    std::set<std::string, std::less<>> missingPictures_;
    const Renderer* picturesRenderer_ = nullptr;  // textures belong to the renderer that made them
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
    mutable std::map<std::filesystem::path, std::filesystem::path> canonicalRoots_;
    mutable std::set<std::filesystem::path> reportedFiles_;
};

// The static facade game code calls: Resources::Load("Classic/World_0/Level_3").
class Resources {
public:
    static AssetLoader& Get();
    static std::optional<TextAsset> Load(std::string_view resourcePath, AssetRoots roots = AssetRoots::All) {
        return Get().LoadText(resourcePath, roots);
    }
    static std::vector<TextAsset> LoadAll(std::string_view folder) { return Get().LoadAllText(folder); }
    static std::shared_ptr<Texture> LoadPicture(std::string_view resourcePath) { return Get().LoadPicture(resourcePath); }
    static std::shared_ptr<AudioClip> LoadAudioClip(std::string_view resourcePath) {
        return Get().LoadAudioClip(resourcePath);
    }
};

// Whether a resource path has the allowed shape: relative, '/'-separated, no empty, "." or ".."
// parts, no backslash or control characters. The folder of LoadAll may be empty (the root).
bool IsValidResourcePath(std::string_view resourcePath, bool allowEmpty = false);


}  // namespace engine
