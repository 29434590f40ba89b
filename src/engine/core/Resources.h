#pragma once
// Resources by path relative to the assets folder ("CSVRoot/CSVRoot", "audio/se/fruitDie").
// A missing resource is an empty result and a log line, never a crash.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    // The assets folder: a folder set here, else $JUICEJAR_ASSETS, else "assets" beside the
    // executable, else the installed share folder, else "./assets".
    static std::filesystem::path AssetRoot();
    static void SetAssetRoot(std::filesystem::path root);  // empty path: look it up again
    // Assets made at build time (atlases, sounds): $JUICEJAR_GEN_ASSETS, else "assets-gen" beside
    // the executable, else the installed share folder's "assets-gen". Searched after AssetRoot.
    static std::filesystem::path GeneratedRoot();

    // The file for a resource path, trying the path as given and then with each extension.
    // Paths that leave the assets folder (absolute, "..") are refused.
    static std::optional<std::filesystem::path> Resolve(
        std::string_view path, std::initializer_list<std::string_view> extensions = {});

    // A text asset; tries ".csv", ".txt", ".json" when the path has no extension of its own.
    static std::optional<std::string> LoadText(std::string_view path);

    static bool IsSafeRelative(std::string_view path);
};

}  // namespace engine
