// The benchmark programs copied away from the build tree find no assets beside themselves: they
// name what is missing and fail instead of timing placeholders; pointed at the assets they run
// (here they only list their rows).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

#if defined(JJ_BENCH_LEVEL_PLAY) && defined(JJ_BENCH_IDLE_STARTUP)
// Both programs are copied into one fresh folder and run from there under different environments,
// from no variables to both asset folders given. Each run must end with the expected status and
// print the expected text.
TEST(CopiedBench, FailsWithTheReasonUnlessPointedAtTheAssets) {
    const fs::path dir = fs::temp_directory_path() / ("jj-copied-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "empty");
    // Overwriting lets the copy succeed even if a folder of the same name was left behind.
    for (const char* program : {JJ_BENCH_LEVEL_PLAY, JJ_BENCH_IDLE_STARTUP}) {
        fs::copy_file(program, dir / fs::path(program).filename(), fs::copy_options::overwrite_existing);
    }
    const std::string data = "JUICEJAR_ASSETS=" + std::string(JJ_SOURCE_DIR) + "/assets";
    // The leading space lets this be appended to the data setting, as a second assignment for env.
    const std::string emptyArt = " JUICEJAR_GEN_ASSETS=" + (dir / "empty").string();
    // The built art beside the original program, which the copy no longer has next to it.
    const std::string art = " JUICEJAR_GEN_ASSETS=" + (fs::path(JJ_BENCH_LEVEL_PLAY).parent_path() / "assets-gen").string();
    // Google Benchmark prints the names and runs nothing, which keeps the successful cases quick.
    const std::string list = " --benchmark_list_tests=true";
    struct Case {
        std::string env, command;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"", "bench_level_play", 1, "error: bench_level_play: no game data in " + dir.string() + "/assets"},
        {data, "bench_level_play", 1, "error: bench_level_play: no built art in assets-gen beside the program"},
        {data + emptyArt, "bench_level_play", 1, "error: bench_level_play: no built art in " + dir.string() + "/empty/atlas"},
        {data, "bench_idle_startup", 1, "error: bench_idle_startup: no built art in assets-gen beside the program"},
        {data + art, "bench_level_play" + list, 0, "BM_LevelPlay/1"},
        {data + art, "bench_idle_startup" + list, 0, "BM_SettledBoardIdle"},
    };
    for (const Case& c : cases) {
        // Both variables are dropped before the case's own are set, so values inherited from the
        // caller's shell cannot change the result.
        const jjtest::CommandRun r = jjtest::RunCommand("cd " + dir.string() + " && env -u JUICEJAR_ASSETS -u JUICEJAR_GEN_ASSETS " +
                                                        c.env + " ./" + c.command);
        EXPECT_EQ(r.status, c.status) << c.env << " " << c.command << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.env << " " << c.command << "\n" << r.out;
    }
    fs::remove_all(dir);
}
#endif

}  // namespace
