/*
 * Creates a fresh folder under the system's temporary directory, points the Resources asset root
 * at it, and on destruction resets the root and deletes the folder. The root is one setting for
 * the process, so two instances should not overlap.
 */
#pragma once
// A throw-away assets folder that Resources reads from while it lives.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Resources.h"

class TempAssets {
public:
    TempAssets() {
        static std::atomic<int> counter{0};
        // The process id separates test runs in parallel, the counter separates instances within
        // one run.
        root_ = std::filesystem::temp_directory_path() /
                ("jj_assets_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(root_);
        engine::Resources::SetAssetRoot(root_);
    }
    ~TempAssets() {
        engine::Resources::SetAssetRoot({});
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would delete the same folder twice.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void Write(const std::string& relative, const std::string& text) const {
        const auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the text is readable once
        // Write returns.
        std::ofstream(path, std::ios::binary) << text;
    }
    void Remove(const std::string& relative) const { std::filesystem::remove(root_ / relative); }

private:
    std::filesystem::path root_;
};
