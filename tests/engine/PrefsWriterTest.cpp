// The store as more than one process sees it: a damaged file salvaged, a read-only folder read,
// one writer per data folder, and no save waiting in the frame for another program's lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

namespace {

// Prefs is static, so whatever one test opens stays open for the whole process. Each test
// therefore gets its own folder and leaves the store closed behind it.
class PrefsWriter : public ::testing::Test {
protected:
    // mkdtemp fills in the X's in place, so the template must be a writable array and not a
    // literal.
    void SetUp() override {
        char tmpl[] = "/tmp/jj_prefsw_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        Prefs::Close();
        std::error_code ec;
        // One test takes write permission off the folder, and nothing can be unlinked from a
        // folder in that state, so the owner's rights come back before remove_all. The error_code
        // overloads keep cleanup from throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    // Leaves n strings plus one integer on disk, n + 1 rows in all, so Fill(400) stores 401.
    // Closing at the end makes the test's own Open read the file instead of values still in
    // memory.
    void Fill(int n) {
        ASSERT_TRUE(Prefs::Open(dir_));
        for (int i = 0; i < n; ++i) Prefs::SetString("key" + std::to_string(i), "value" + std::to_string(i));
        Prefs::SetInt("GAMEcount", 7);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Close();
    }
    // Counts entries, not occurrences, so a test can tell a notice logged once from one repeated.
    int CountLines(const LogCapture& log, const std::string& fragment) const {
        int n = 0;
        for (const auto& e : log.Entries()) n += e.text.find(fragment) != std::string::npos;
        return n;
    }
    fs::path dir_;
};

TEST_F(PrefsWriter, ALostIndexPageIsSalvagedIntoAFreshStore) {
    Fill(400);
    // Zero the root page of the key index: the table itself still scans.
    int page = 0, pageSize = 0;
    {
        sqlite3* conn = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / "prefs.db").c_str(), &conn), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(conn, "SELECT rootpage FROM sqlite_master WHERE type='index'", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) page = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_prepare_v2(conn, "PRAGMA page_size", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) pageSize = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(conn);
    }
    // SQLite numbers pages from 1, and page 1 holds the schema, so an index root is always higher.
    // A failed query leaves 0 and stops here too.
    ASSERT_GT(page, 1);
    {
        // Opening with both in and out keeps the existing bytes; out alone would truncate the
        // file.
        std::fstream f(dir_ / "prefs.db", std::ios::binary | std::ios::in | std::ios::out);
        // Page 3 of a file with 4096-byte pages, for example, starts at byte 2 * 4096 = 8192.
        f.seekp(static_cast<std::streamoff>(page - 1) * pageSize);
        const std::string zeros(static_cast<std::size_t>(pageSize), '\0');
        f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    LogCapture log;
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_TRUE(log.Contains("set aside", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("401 values read back from it are kept", LogLevel::Warning));
    EXPECT_EQ(Prefs::GetInt("GAMEcount"), 7);
    EXPECT_EQ(Prefs::GetString("key399"), "value399");
    // They were written to the new file at once: a crash right now loses nothing.
    Prefs::Close();
    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir_ / "prefs.db").c_str(), &conn, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(conn, "SELECT count(*) FROM prefs", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 401);
    sqlite3_finalize(st);
    sqlite3_prepare_v2(conn, "PRAGMA quick_check", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(conn);
}

TEST_F(PrefsWriter, AReadOnlyFolderLoadsItsValuesAndSavesNothing) {
    Fill(3);
    // Root ignores permission bits: the child gives up its rights instead.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    for (const auto& entry : fs::directory_iterator(dir_)) {
        // Every user may read the files, because a child started by root goes on under another
        // user id.
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    // An ordinary user still owns the folder and must lose the write bit. Root's child becomes one
    // of the others, who were given only read and enter above.
    if (::geteuid() != 0) fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
    // Rights given up cannot be taken back, so this happens in a child. Its results travel as bits
    // in the exit code, since gtest failures recorded there would never reach the parent.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user id is dropped, the process may no longer change its
        // group.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        LogCapture log;
        const bool writable = Prefs::Open(dir_);
        int bad = 0;
        if (writable) bad |= 1;
        if (Prefs::GetInt("GAMEcount") != 7 || Prefs::GetString("key2") != "value2") bad |= 2;
        if (!Prefs::IsReadOnly()) bad |= 4;
        Prefs::SetInt("GAMEcount", 8);
        if (Prefs::Save()) bad |= 8;
        Prefs::Pump(0);
        Prefs::Pump(10);
        // The refused save and both pumps come before the count, so a notice repeated by any of
        // them would show up here.
        if (CountLines(log, "this run saves nothing") != 1) bad |= 16;
        Prefs::Close();
        ::_exit(bad);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit code means something only after a normal exit; a child killed by a signal stops
    // here. A code of 9 would read as 1 + 8: writable, and saved.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bits: 1 writable, 2 values missing, 4 not read-only, 8 saved, 16 log lines";
}

TEST_F(PrefsWriter, ASecondProcessOnTheFolderLoadsButNeverWrites) {
    Fill(3);
    // Another process's lock: flock locks conflict between separate opens of the file.
    const int other = ::open((dir_ / "prefs.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    // LOCK_NB fails at once instead of hanging if Fill's Close had left the lock held. The lock
    // lasts until this descriptor is closed.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

    LogCapture log;
    // False means the store cannot be written, not that nothing was loaded: the values are still
    // readable below.
    EXPECT_FALSE(Prefs::Open(dir_));
    std::string why;
    EXPECT_TRUE(Prefs::IsReadOnly(&why));
    EXPECT_NE(why.find("another game is using data folder"), std::string::npos);
    EXPECT_EQ(CountLines(log, "this run saves nothing"), 1);
    EXPECT_EQ(Prefs::GetInt("GAMEcount"), 7);
    Prefs::SetInt("GAMEcount", 9);
    EXPECT_FALSE(Prefs::Save());
    Prefs::Close();
    ::close(other);

    // With the other process gone the folder is ours again, and its value was never overwritten.
    EXPECT_TRUE(Prefs::Open(dir_));
    EXPECT_FALSE(Prefs::IsReadOnly());
    EXPECT_EQ(Prefs::GetInt("GAMEcount"), 7);
}

TEST_F(PrefsWriter, ASaveDuringAnotherProgramsWriteIsKeptForTheNextOne) {
    Fill(1);
    ASSERT_TRUE(Prefs::Open(dir_));
    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "prefs.db").c_str(), &conn), SQLITE_OK);
    // IMMEDIATE takes the write lock right away, where a plain BEGIN would wait for the first
    // write and let Save through. Prefs is already open, so only its save meets the lock.
    ASSERT_EQ(sqlite3_exec(conn, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    Prefs::SetInt("GAMEcount", 11);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    EXPECT_TRUE(log.Contains("is locked by another program; changes wait for the next save"));
    EXPECT_FALSE(log.Contains("failed"));

    sqlite3_exec(conn, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(conn);
    // No value is set again before this save, so the 11 read after reopening can only be the
    // change kept from the refused one.
    EXPECT_TRUE(Prefs::Save());
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("GAMEcount"), 11);
}

}  // namespace
