/*
 * Tests a store of typed values that lives in memory and is written to an SQLite file in batches.
 * Prefs is static, so the store is shared by the whole process; the fixture gives each test a
 * folder of its own and closes the store before removing it. What reached the disk is checked by
 * reopening the store or by reading the file over a second connection. Restarts and kills are
 * played out in forked children, and damage is done to the file while the store is closed. The
 * last test works on the environment and the current product instead, and puts back the values it
 * saved.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Product.h"
#include "engine/platform/Prefs.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/jj_prefs_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // The Pump test relies on this delay: its calls at 10.5 and 11.0 lie on either side of it.
        Prefs::SetAutoSaveDelay(1.0);
    }
    void TearDown() override {
        // Closing first lets go of the database before its folder is deleted, and the next test
        // starts without an open store.
        Prefs::Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path db() const { return dir_ / "prefs.db"; }

    // Reads one value straight from the file with a connection of its own.
    std::string ReadFromDisk(const std::string& key) const {
        sqlite3* conn = nullptr;
        std::string out = "<missing>";
        // Opening read-only keeps this check from creating the file. A missing file, table or key
        // all come back as "<missing>".
        if (sqlite3_open_v2(db().c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(conn, "SELECT value FROM prefs WHERE key=?1", -1, &st, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            }
            // Has to come before the close: sqlite3_close refuses while a statement is still open.
            // Finalizing a null statement does nothing.
            sqlite3_finalize(st);
        }
        sqlite3_close(conn);
        return out;
    }

    fs::path dir_;
};

// Runs body in a child process and returns its exit status.
template <class F>
int RunChild(F body) {
    // The child must end inside this branch; if it returned, it would go on running the remaining
    // tests alongside the parent.
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        std::exit(0);  // a normal exit: atexit handlers run, as at a clean game exit
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // This is the raw wait status, to be read with WIFEXITED and its relatives.
    return status;
}

TEST_F(PrefsTest, ValuesSurviveAProcessRestartAndCleanExitSavesUnsavedOnes) {
    const fs::path dir = dir_;
    int status = RunChild([dir] {
        Prefs::Open(dir);
        Prefs::SetInt("gone", 5);
        // Puts "gone" in the file, so the later DeleteKey has to remove a stored row and not just
        // a pending change.
        Prefs::Save();
        Prefs::SetInt("_can_play_music", 0);
        Prefs::SetFloat("_audio_bgm_volume", 0.4f);
        Prefs::SetString("GAMEDataSave", "{\"a\":1}");
        // The length is given because the text holds a zero byte, at which a plain C string would
        // end: 6 bytes for the two characters, 5 for " and ", 1 zero and 4 for " nul" make 16.
        Prefs::SetString("text", std::string("中文 and \0 nul", 16));
        // The lowest int is written as a subtraction since 2147483648 itself does not fit an int.
        Prefs::SetInt("negative", -2147483647 - 1);
        Prefs::DeleteKey("gone");
        // No Save: the exit handler writes what is left.
    });
    ASSERT_TRUE(WIFEXITED(status));

    ASSERT_TRUE(Prefs::Open(dir_));
    // The default passed here differs from the stored value, so a lost key cannot pass for a saved
    // one.
    EXPECT_EQ(Prefs::GetInt("_can_play_music", 1), 0);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("_audio_bgm_volume", 1.f), 0.4f);
    EXPECT_EQ(Prefs::GetString("GAMEDataSave"), "{\"a\":1}");
    EXPECT_EQ(Prefs::GetString("text"), std::string("中文 and \0 nul", 16));
    EXPECT_EQ(Prefs::GetInt("negative"), -2147483647 - 1);
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_EQ(Prefs::GetInt("gone", 7), 7);
}

TEST_F(PrefsTest, TypesAndDefaults) {
    Prefs::Open(dir_);
    Prefs::SetInt("i", 3);
    Prefs::SetFloat("f", 2.5f);
    Prefs::SetString("s", "x");
    // A key read as another type answers the default, as if it were absent.
    EXPECT_EQ(Prefs::GetInt("f", -1), -1);
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(Prefs::GetString("i", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("absent"), 0);
    EXPECT_EQ(Prefs::GetString("absent"), "");
    EXPECT_TRUE(Prefs::HasKey("s"));
    // Overwriting with another type replaces the value.
    Prefs::SetString("i", "now text");
    EXPECT_EQ(Prefs::GetInt("i", -1), -1);
    EXPECT_EQ(Prefs::GetString("i"), "now text");
}

TEST_F(PrefsTest, PumpSavesPendingChangesAfterTheDelay) {
    Prefs::Open(dir_);
    Prefs::SetInt("agree", 1);
    // The first call after a change starts the wait. At 10.5 half of the 1.0 has passed and
    // nothing is written; at 11.0 it is over and the save happens.
    Prefs::Pump(10.0);
    Prefs::Pump(10.5);
    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    EXPECT_EQ(ReadFromDisk("agree"), "<missing>");
    Prefs::Pump(11.0);
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    EXPECT_EQ(ReadFromDisk("agree"), "1");

    // Writing the value it already has leaves nothing to save.
    Prefs::SetInt("agree", 1);
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
}

TEST_F(PrefsTest, DeleteAllReachesTheFile) {
    Prefs::Open(dir_);
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    ASSERT_TRUE(Prefs::Save());
    // The deletion and the new key go out in the same save, so clearing the table must not take
    // "c" with it.
    Prefs::DeleteAll();
    Prefs::SetInt("c", 3);
    EXPECT_FALSE(Prefs::HasKey("a"));
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    Prefs::Open(dir_);
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(Prefs::GetInt("c"), 3);
}

// A child saves a stream of transactions, each writing every key to the same round number, and
// reports each commit on a pipe. Killed at a random point, the file must hold one whole round.
TEST_F(PrefsTest, SigkillDuringSavesLeavesEachKeyAtLastOrPreviousValue) {
    constexpr int kKeys = 40;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Closed before the fork, as an SQLite connection must not be carried over into a child
        // process.
        Prefs::Close();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const fs::path dir = dir_;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            Prefs::Open(dir);
            for (int round = 1;; ++round) {
                for (int k = 0; k < kKeys; ++k) {
                    Prefs::SetInt("k" + std::to_string(k), round);
                    // The letter is worked out from the round, so the text can be checked against
                    // the number found in the file. Round 27 gives 'b', since 27 % 26 is 1.
                    Prefs::SetString("s" + std::to_string(k), std::string(200, static_cast<char>('a' + round % 26)));
                }
                if (!Prefs::Save()) _exit(3);
                // Sent after the commit, so a round read from the pipe is known to be saved. The
                // exit codes 3 and 4 show up in the parent as a child that was not killed.
                if (write(fds[1], &round, sizeof round) != sizeof round) _exit(4);
            }
        }
        // With the parent's copy of the write end closed, read reports the end of the stream once
        // the child is dead; otherwise it would wait for ever.
        close(fds[1]);
        int last = 0, got = 0;
        // Let it run for a varying number of commits, then kill it mid-stream.
        const int target = 30 + attempt * 45;
        while (last < target && read(fds[0], &got, sizeof got) == sizeof got) last = got;
        // SIGKILL cannot be caught, so no exit handler gets to finish the save.
        kill(pid, SIGKILL);
        while (read(fds[0], &got, sizeof got) == sizeof got) last = got;
        close(fds[0]);
        int status = 0;
        // Waits until the child is really gone before its file is opened here.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own, status " << status;

        engine::LogCapture capture;
        ASSERT_TRUE(Prefs::Open(dir_));
        EXPECT_FALSE(capture.Contains("set aside"));
        const int seen = Prefs::GetInt("k0", -1);
        // The kill may fall between a commit and its report. If 31 was the last number read, the
        // file may hold 31 or 32.
        EXPECT_TRUE(seen == last || seen == last + 1) << "last reported " << last << ", file has " << seen;
        for (int k = 0; k < kKeys; ++k) {
            // Comparing with the round found in k0 shows that a transaction is there as a whole: a
            // mix of two rounds would differ in some key.
            EXPECT_EQ(Prefs::GetInt("k" + std::to_string(k), -1), seen) << "key " << k;
            EXPECT_EQ(Prefs::GetString("s" + std::to_string(k)), std::string(200, static_cast<char>('a' + seen % 26)));
        }
    }
}

// One way of spoiling the file, applied while the store is closed.
struct Damage {
    const char* name;
    void (*apply)(const fs::path& db);
};

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Takes the parameter interface alone, because PrefsTest already brings in ::testing::Test and
// TestWithParam would add it a second time.
class PrefsDamageTest : public PrefsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(PrefsDamageTest, DamagedFileIsSetAsideAndDefaultsLoad) {
    // A good store with enough rows to span several pages.
    Prefs::Open(dir_);
    for (int i = 0; i < 400; ++i) Prefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    GetParam().apply(db());
    // The spoilt bytes are read before Open, which moves that file away and starts a new one under
    // the same name.
    std::ifstream in(db(), std::ios::binary);
    std::stringstream damaged;
    damaged << in.rdbuf();
    in.close();

    engine::LogCapture capture;
    EXPECT_TRUE(Prefs::Open(dir_));
    EXPECT_TRUE(capture.Contains("set aside", engine::LogLevel::Warning));
    EXPECT_FALSE(Prefs::HasKey("key1"));
    EXPECT_EQ(Prefs::GetInt("_can_play_sound", 1), 1);

    // The damaged bytes are kept beside the new store.
    int asideCount = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        // SQLite's side files may be set aside under the same prefix; they are left out so that
        // the count covers databases alone.
        if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            ++asideCount;
            std::ifstream aside(entry.path(), std::ios::binary);
            std::stringstream kept;
            kept << aside.rdbuf();
            // Comparing inside EXPECT_TRUE keeps the binary contents out of a failure message.
            EXPECT_TRUE(kept.str() == damaged.str()) << "the file set aside differs from the damaged one";
        }
    }
    EXPECT_EQ(asideCount, 1);

    // The fresh store works and persists.
    Prefs::SetInt("after", 9);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    Prefs::Open(dir_);
    EXPECT_EQ(Prefs::GetInt("after"), 9);
}

// The kinds fail at different depths: no SQLite header, a valid header with half the file gone, an
// intact start with junk from byte 4196 on, and a sound database whose prefs table has other
// columns.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefsDamageTest,
    ::testing::Values(
        Damage{"Garbage", [](const fs::path& db) { WriteBytes(db, std::string(5000, '\x5a')); }},
        Damage{"Truncated",
               [](const fs::path& db) {
                   const auto size = fs::file_size(db);
                   fs::resize_file(db, size / 2);
               }},
        Damage{"PagesOverwritten",
               [](const fs::path& db) {
                   // Opening for both reading and writing keeps the existing contents, so the junk
                   // replaces bytes in the middle.
                   std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
                   f.seekp(4096 + 100);
                   const std::string junk(8000, '\xff');
                   f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
               }},
        Damage{"ForeignTable",
               [](const fs::path& db) {
                   fs::remove(db);
                   sqlite3* conn = nullptr;
                   sqlite3_open(db.c_str(), &conn);
                   sqlite3_exec(conn, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr, nullptr, nullptr);
                   sqlite3_close(conn);
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, UnusableFolderKeepsValuesInMemory) {
    // A plain file stands where a parent folder is needed, so "sub" cannot be created beneath it.
    const fs::path blocker = dir_ / "file";
    WriteBytes(blocker, "not a folder");
    engine::LogCapture capture;
    EXPECT_FALSE(Prefs::Open(blocker / "sub"));
    EXPECT_TRUE(capture.Contains("kept in memory only", engine::LogLevel::Error));
    Prefs::SetInt("x", 4);
    EXPECT_EQ(Prefs::GetInt("x"), 4);
    EXPECT_FALSE(Prefs::Save());
    // A failed save must leave the changes marked as unsaved, or they would not be tried again.
    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    // Repeated failing saves from the frame loop log once.
    Prefs::Pump(0);
    Prefs::Pump(5);
    Prefs::Pump(10);
    int lines = 0;
    for (const auto& e : capture.Entries()) lines += e.text.find("cannot use data folder") != std::string::npos;
    // The capture began before Open, so this one line covers Open, the direct Save and the pumped
    // attempts together.
    EXPECT_EQ(lines, 1);
}

// The folder is named by the product the application passes in, never by the engine.
TEST(PrefsFolder, DefaultFolderFollowsTheProductAndTheEnvironment) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied into a string, since setenv may invalidate the pointer that getenv returned.
    const std::string xdgValue = xdg ? xdg : "";
    const char* home = std::getenv("HOME");
    const std::string homeValue = home ? home : "";
    const engine::Product before = engine::CurrentProduct();

    struct Case {
        const char* folder;
        const char* variable;
    };
    // The variable's name comes from the folder: letters in upper case, other signs as
    // underscores, then _DATA_DIR. "juice-jar 2" becomes JUICE_JAR_2_DATA_DIR.
    for (const Case c : {Case{"juicejar", "JUICEJAR_DATA_DIR"}, Case{"juice-jar 2", "JUICE_JAR_2_DATA_DIR"}}) {
        SCOPED_TRACE(c.folder);
        engine::SetProduct({.name = "Some Game", .dataFolder = c.folder, .userAgent = "SomeGame"});
        const char* saved = std::getenv(c.variable);
        const std::string savedValue = saved ? saved : "";
        setenv(c.variable, "/tmp/override", 1);
        // The product's own variable comes first and is taken as it is, without the folder name
        // added.
        EXPECT_EQ(Prefs::DefaultFolder(), fs::path("/tmp/override"));
        unsetenv(c.variable);
        setenv("XDG_DATA_HOME", "/home/u/.data", 1);
        EXPECT_EQ(Prefs::DefaultFolder(), fs::path("/home/u/.data") / c.folder);
        // A relative XDG_DATA_HOME is ignored, so the folder falls back to .local/share under
        // HOME.
        setenv("XDG_DATA_HOME", "relative", 1);
        setenv("HOME", "/home/u", 1);
        EXPECT_EQ(Prefs::DefaultFolder(), fs::path("/home/u/.local/share") / c.folder);
        // If the variable was not set before, the unsetenv above has already put things back.
        if (saved) setenv(c.variable, savedValue.c_str(), 1);
    }

    engine::SetProduct(before);
    if (xdg) setenv("XDG_DATA_HOME", xdgValue.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    if (home) setenv("HOME", homeValue.c_str(), 1);
}

}  // namespace
