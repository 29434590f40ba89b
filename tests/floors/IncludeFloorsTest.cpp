// Every quoted include under src/ points down the floors of docs/architecture.md (or stays on its
// own floor); the few climbs the game's rules force are listed below, each with its reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Folders under src/ (longest prefix wins) and their floor, lowest first.
struct Floor {
    const char* folder;
    int level;
};
constexpr Floor kFloors[] = {
    {"engine", 0},       {"services", 1},   {"data", 2},           {"behaviours", 2},
    {"ui/framework", 3}, {"ui/widgets", 3}, {"game", 4},           {"ui/screens", 5},
    {"platform", 5},     {"companion", 6},  {"content", 7},        {"app", 8},
};

// Inside the engine each folder is its own step: an include may go to its own folder or to a
// lower step, never sideways (that is how render and input once leaned on each other).
struct EngineStep {
    const char* folder;
    int level;
};
constexpr EngineStep kEngineSteps[] = {
    {"math", 0},    {"core", 1},     {"audio", 2}, {"physics", 2}, {"platform", 2},
    {"render", 2},  {"tween", 2},    {"input", 3}, {"ui", 4},
};

// The climbs the game's rules force (from, to).
const std::set<std::pair<std::string, std::string>> kAllowedClimbs = {
    // When the last cup fills, the board clears in bombs and opens the level-passed celebration
    // window by its class, so the window opens even where no prefab names it.
    {"game/props/GameCtrlProps.cpp", "ui/screens/UIPassLvAmn.h"},
    // Popups open and close with AmnCommon's canned motions (a game prop service, App::AmnCommon)
    // over the records it keeps of each container's first local scale.
    {"ui/framework/UIAlertOpen.cpp", "game/props/AmnCommon.h"},
    // The rolling counter widget is a UIRollNumber (the screens' rolling-number base) that hands
    // its value to a slider or a text instead of its own text.
    {"ui/widgets/UIRollCustom.h", "ui/screens/UIRollNumber.h"},
};

struct Include {
    std::string from;  // relative to src/
    int line = 0;
    std::string to;  // as written
};

// Generic strings because paths are compared with '/'.
std::string Rel(const fs::path& p, const fs::path& root) { return fs::relative(p, root).generic_string(); }

bool Under(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

std::optional<int> FloorOf(const std::string& path) {
    std::optional<int> level;
    std::size_t best = 0;
    for (const Floor& f : kFloors) {
        const std::string folder = f.folder;
        if (Under(path, folder) && folder.size() > best) {
            best = folder.size();
            level = f.level;
        }
    }
    return level;
}

// The engine folder of an engine file, and its step.
std::optional<std::pair<std::string, int>> EngineStepOf(const std::string& path) {
    if (!Under(path, "engine")) return std::nullopt;
    for (const EngineStep& s : kEngineSteps) {
        if (Under(path, std::string("engine/") + s.folder)) return std::make_pair(std::string(s.folder), s.level);
    }
    return std::nullopt;
}

std::vector<Include> QuotedIncludes(const fs::path& root) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch m;
            if (std::regex_search(text, m, kInclude)) out.push_back({Rel(entry.path(), root), line, m[1]});
        }
    }
    std::sort(out.begin(), out.end(), [](const Include& a, const Include& b) {
        return a.from != b.from ? a.from < b.from : a.line < b.line;
    });
    return out;
}

// One line per include that climbs, goes sideways inside the engine, or cannot be placed.
std::vector<std::string> Faults(const fs::path& root) {
    std::vector<std::string> faults;
    for (const Include& inc : QuotedIncludes(root)) {
        const std::string where = "src/" + inc.from + ":" + std::to_string(inc.line) + ": ";
        // Paths are from src/, or from the including file's folder.
        std::string to;
        if (fs::exists(root / inc.to)) {
            to = fs::path(inc.to).lexically_normal().generic_string();
        } else if (const fs::path beside = (root / inc.from).parent_path() / inc.to; fs::exists(beside)) {
            to = Rel(fs::weakly_canonical(beside), fs::weakly_canonical(root));
        } else {
            faults.push_back(where + "\"" + inc.to + "\" is not a file under src/");
            continue;
        }
        const auto fromFloor = FloorOf(inc.from);
        const auto toFloor = FloorOf(to);
        if (!fromFloor || !toFloor) {
            faults.push_back(where + "no floor for " + (fromFloor ? to : inc.from) + " (add its folder to kFloors)");
            continue;
        }
        if (*toFloor > *fromFloor) {
            if (!kAllowedClimbs.contains({inc.from, to})) {
                faults.push_back(where + "climbs from floor " + std::to_string(*fromFloor) + " to " + to +
                                 " on floor " + std::to_string(*toFloor));
            }
            continue;
        }
        const auto fromStep = EngineStepOf(inc.from);
        const auto toStep = EngineStepOf(to);
        if (fromFloor == 0 && (!fromStep || !toStep)) {
            faults.push_back(where + "no engine step for " + (fromStep ? to : inc.from) + " (add it to kEngineSteps)");
        } else if (fromStep && toStep && fromStep->first != toStep->first && toStep->second >= fromStep->second) {
            faults.push_back(where + "engine/" + fromStep->first + " leans on engine/" + toStep->first +
                             " (same step or higher)");
        }
    }
    return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

TEST(IncludeFloors, SourceTreeIncludesOnlyDownward) {
    const fs::path src = fs::path(JJ_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(src / "engine")) << src;
    const auto faults = Faults(src);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// Every allowed climb is still there: an entry whose include went away is dropped from the list,
// so the list never lets a new climb in under an old name.
TEST(IncludeFloors, EveryAllowedClimbStillExists) {
    const fs::path src = fs::path(JJ_SOURCE_DIR) / "src";
    std::set<std::pair<std::string, std::string>> seen;
    for (const Include& inc : QuotedIncludes(src)) seen.insert({inc.from, inc.to});
    for (const auto& climb : kAllowedClimbs) {
        EXPECT_TRUE(seen.contains(climb)) << climb.first << " no longer includes " << climb.second;
    }
}

// A small tree with one of each kind of arrow, so the checker itself is shown to tell them apart.
TEST(IncludeFloors, CheckerTellsArrowsApart) {
    const fs::path root = fs::temp_directory_path() / ("jj-floors-" + std::to_string(::getpid()));
    fs::remove_all(root);
    auto write = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    };
    write("engine/math/Math.h", "#pragma once\n");
    write("engine/render/Camera.h", "#include \"engine/math/Math.h\"\n#include \"engine/input/Tap.h\"\n");
    write("engine/render/Sprite.h", "#include \"engine/physics/Ray.h\"\n");
    write("engine/physics/Ray.h", "#include \"../math/Math.h\"\n");
    write("engine/input/Tap.h", "#include \"engine/render/Camera.h\"\n");
    write("services/Bus.h", "#include \"engine/input/Tap.h\"\n#include \"content/Scene.h\"\n");
    write("game/level/Cup.h", "#include \"game/props/Bomb.h\"\n// #include \"app/main.h\"\n");
    write("game/props/Bomb.h", "#include \"Missing.h\"\n#include \"game/level/Cup.h\"\n");
    write("game/props/GameCtrlProps.cpp", "#include \"ui/screens/UIPassLvAmn.h\"\n");
    write("ui/screens/UIPassLvAmn.h", "#pragma once\n");
    write("content/Scene.h", "#include \"services/Bus.h\"\n");
    write("app/main.h", "#include \"content/Scene.h\"\n");
    write("tools/x.h", "#include \"engine/math/Math.h\"\n");

    const std::vector<std::string> expected = {
        "src/engine/render/Camera.h:2: engine/render leans on engine/input (same step or higher)",
        "src/engine/render/Sprite.h:1: engine/render leans on engine/physics (same step or higher)",
        "src/game/props/Bomb.h:1: \"Missing.h\" is not a file under src/",
        "src/services/Bus.h:2: climbs from floor 1 to content/Scene.h on floor 7",
        "src/tools/x.h:1: no floor for tools/x.h (add its folder to kFloors)",
    };
    EXPECT_EQ(Faults(root), expected);
    fs::remove_all(root);
}

}  // namespace
