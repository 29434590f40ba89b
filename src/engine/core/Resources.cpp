/*
 * Turns relative resource paths into files on disk and reads text assets whole. LoadText goes
 * through Resolve, which vets the path and then searches the asset root and the generated root in
 * that order. The asset root is cached and follows SetAssetRoot, while the generated root is
 * looked up on each call.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

fs::path& ExplicitRoot() {
    static fs::path root;
    return root;
}

// The installed data folder as seen from the executable's folder, set by the build from the
// install directories.
#ifndef JJ_DATA_FROM_BIN
#define JJ_DATA_FROM_BIN "../share/juicejar"
#endif

fs::path InstalledData(const fs::path& exeDir) { return exeDir / JJ_DATA_FROM_BIN; }

fs::path ExecutableDir() {
    std::error_code ec;
    // On Linux this link names the running binary. If it can't be read the result is empty, and
    // both root lookups then skip the folders beside the executable.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path FindRoot() {
    if (!ExplicitRoot().empty()) return ExplicitRoot();
    if (const char* env = std::getenv("JUICEJAR_ASSETS"); env && *env) return fs::path(env);
    std::error_code ec;
    const fs::path exeDir = ExecutableDir();
    if (!exeDir.empty()) {
        for (const fs::path& p : {exeDir / "assets", InstalledData(exeDir) / "assets"}) {
            if (fs::is_directory(p, ec)) return p;
        }
    }
    // Returned without checking that it exists, and relative, so it depends on the working
    // directory.
    return fs::path("assets");
}

}  // namespace

fs::path Resources::AssetRoot() {
    static fs::path cached;
    static fs::path cachedFor;
    // Re-resolve when the explicit root changes; the environment is read once per change.
    if (cached.empty() || cachedFor != ExplicitRoot()) {
        cached = FindRoot();
        cachedFor = ExplicitRoot();
    }
    return cached;
}

fs::path Resources::GeneratedRoot() {
    if (const char* env = std::getenv("JUICEJAR_GEN_ASSETS"); env && *env) return fs::path(env);
    std::error_code ec;
    const fs::path exeDir = ExecutableDir();
    for (const fs::path& p : {exeDir / "assets-gen", InstalledData(exeDir) / "assets-gen"}) {
        // Without the exeDir check an empty folder would turn these candidates into paths relative
        // to the working directory.
        if (!exeDir.empty() && fs::is_directory(p, ec)) return p;
    }
    return {};
}

void Resources::SetAssetRoot(fs::path root) { ExplicitRoot() = std::move(root); }

bool Resources::IsSafeRelative(std::string_view path) {
    if (path.empty()) return false;
    fs::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name()) return false;
    // Whole components are compared: "a/../b" is refused although it would stay inside, while
    // "a..b" passes.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

std::optional<fs::path> Resources::Resolve(std::string_view path,
                                           std::initializer_list<std::string_view> extensions) {
    if (!IsSafeRelative(path)) {
        Log::Warning("Resources: refused path outside the assets folder: " + std::string(path));
        return std::nullopt;
    }
    std::error_code ec;
    // The root outranks the extension: "x.csv" in the asset root is taken before a plain "x" in
    // the generated one.
    for (const fs::path& root : {AssetRoot(), GeneratedRoot()}) {
        if (root.empty()) continue;
        const fs::path base = root / std::string(path);
        if (fs::is_regular_file(base, ec)) return base;
        for (std::string_view ext : extensions) {
            fs::path candidate = base;
            // += adds the extension with no separator and keeps one already there: "a/b" becomes
            // "a/b.csv", "a/b.x" becomes "a/b.x.csv".
            candidate += std::string(ext);
            if (fs::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Resolve(path, {".csv", ".txt", ".json"});
    if (!file) {
        Log::Warning("Resources: no text asset at " + std::string(path));
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Warning("Resources: cannot read " + file->string());
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace engine
