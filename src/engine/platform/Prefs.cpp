#include "engine/platform/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/Product.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;
// Stored in the "kind" column; the variant index plus one.
constexpr int kKindInt = 1, kKindFloat = 2, kKindString = 3;

enum class OpenResult { Ok, Damaged, Failed };

struct Store {
    std::mutex mutex;
    std::map<std::string, Value, std::less<>> values;
    // Changes since the last save; an empty optional deletes the key.
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    bool pendingDeleteAll = false;

    fs::path folder;
    bool attempted = false;      // an open was tried for folder
    bool atExitRegistered = false;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    std::string lastError;       // the last failure logged, so a retry loop logs it once
    int lockFd = -1;             // the data folder's writer lock, held while the store is open
    bool readOnly = false;       // values loaded, but this run cannot write them
    std::string readOnlyWhy;

    double dirtySince = -1;
    double autoSaveDelay = 1.0;

    bool Dirty() const { return pendingDeleteAll || !pending.empty(); }
};

Store& S() {
    static Store store;
    return store;
}

fs::path DbPath(const Store& s) { return s.folder / "prefs.db"; }

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void LogOnce(Store& s, const std::string& text) {
    if (s.lastError == text) return;
    s.lastError = text;
    Log::Error(text);
}

void CloseDb(Store& s) {
    sqlite3_finalize(s.upsert);
    sqlite3_finalize(s.erase);
    s.upsert = s.erase = nullptr;
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
}

std::string TimeTag() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames the damaged file (and its journal files) out of the way, keeping it for inspection.
void SetAside(Store& s, std::string reason, std::size_t saved = 0) {
    // An integrity report can run to thousands of lines; its start says enough.
    if (const auto nl = reason.find('\n'); nl != std::string::npos) reason = reason.substr(0, nl) + " ...";
    const fs::path db = DbPath(s);
    fs::path aside = db;
    aside += ".corrupt-" + TimeTag();
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = db;
        aside += ".corrupt-" + TimeTag() + "-" + std::to_string(n);
    }
    fs::rename(db, aside, ec);
    if (ec) {
        Log::Error("Prefs: cannot set aside damaged store " + db.string() + ": " + ec.message());
        fs::remove(db, ec);
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path from = db, to = aside;
        from += suffix;
        to += suffix;
        if (fs::exists(from, ec)) fs::rename(from, to, ec);
    }
    Log::Warning("Prefs: damaged store " + db.string() + " set aside as " + aside.string() + " (" + reason + "); " +
                 (saved > 0 ? std::to_string(saved) + " values read back from it are kept, the rest start with defaults"
                            : std::string("starting with defaults")));
}

bool Exec(sqlite3* db, const char* sql, int* code, std::string* error) {
    char* msg = nullptr;
    *code = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (*code == SQLITE_OK) return true;
    *error = msg ? msg : sqlite3_errstr(*code);
    sqlite3_free(msg);
    return false;
}

using ValueMap = std::map<std::string, Value, std::less<>>;

// Reads the rows of a prefs table into out, up to the first that fails. Returns the SQLite code
// the scan ended with (SQLITE_DONE when every row was read).
int ReadRows(sqlite3* db, ValueMap* out, int* skipped) {
    sqlite3_stmt* read = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &read, nullptr);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(read)) == SQLITE_ROW) {
        const auto* keyText = static_cast<const char*>(sqlite3_column_blob(read, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(read, 0)));
        switch (sqlite3_column_int(read, 1)) {
            case kKindInt: (*out)[key] = static_cast<int>(sqlite3_column_int64(read, 2)); break;
            case kKindFloat: (*out)[key] = static_cast<float>(sqlite3_column_double(read, 2)); break;
            case kKindString: {
                const auto* text = static_cast<const char*>(sqlite3_column_blob(read, 2));
                (*out)[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(read, 2)));
                break;
            }
            default: ++*skipped; break;
        }
    }
    sqlite3_finalize(read);
    return code;
}

// The rows a damaged file still yields through a plain table scan (a lost index page leaves the
// table itself whole). Read without changing the file, which is set aside afterwards.
ValueMap Salvage(const fs::path& file) {
    ValueMap rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        int skipped = 0;
        ReadRows(db, &rows, &skipped);
    }
    sqlite3_close_v2(db);
    return rows;
}

// Opens the file and reads every row into values. Damaged means the file is not a sound store.
OpenResult OpenFile(Store& s, std::string* reason) {
    const std::string path = DbPath(s).string();
    int code = sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        *reason = s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(code);
        CloseDb(s);
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    }
    sqlite3_busy_timeout(s.db, 250);
    sqlite3_extended_result_codes(s.db, 1);
    {
        sqlite3_stmt* check = nullptr;
        code = sqlite3_prepare_v2(s.db, "PRAGMA quick_check", -1, &check, nullptr);
        std::string verdict;
        if (code == SQLITE_OK && (code = sqlite3_step(check)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(check, 0);
            verdict = text ? reinterpret_cast<const char*>(text) : "";
            code = SQLITE_OK;
        }
        sqlite3_finalize(check);
        if (code != SQLITE_OK) {
            *reason = sqlite3_errmsg(s.db);
            CloseDb(s);
            return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
        }
        if (verdict != "ok") {
            *reason = "integrity check: " + verdict;
            CloseDb(s);
            return OpenResult::Damaged;
        }
    }
    if (!Exec(s.db,
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
              &code, reason)) {
        CloseDb(s);
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    }
    {
        // A table of that name with other columns: not a store this program wrote.
        sqlite3_stmt* probe = nullptr;
        code = sqlite3_prepare_v2(s.db, "SELECT key, kind, value FROM prefs", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (code != SQLITE_OK) {
            *reason = sqlite3_errmsg(s.db);
            CloseDb(s);
            return OpenResult::Damaged;
        }
    }
    // Only now, with the file known to be ours, switch it to WAL with NORMAL sync: a commit is
    // one append to the log, and an interrupted process never leaves half a transaction behind.
    if (!Exec(s.db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", &code, reason)) {
        CloseDb(s);
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    }
    ValueMap loaded;
    int skipped = 0;
    code = ReadRows(s.db, &loaded, &skipped);
    if (code != SQLITE_DONE) {
        *reason = sqlite3_errmsg(s.db);
        CloseDb(s);
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    }
    if (skipped > 0) Log::Warning("Prefs: skipped " + std::to_string(skipped) + " entries of unknown kind in " + path);
    if (sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                           &s.upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1", -1, &s.erase, nullptr) != SQLITE_OK) {
        *reason = sqlite3_errmsg(s.db);
        CloseDb(s);
        return OpenResult::Failed;
    }
    s.values = std::move(loaded);
    return OpenResult::Ok;
}

// The values of a store this run may not write (another process holds the folder, or the folder
// or file is read-only): a plain read-only open, else an immutable one when even the journal
// files cannot be made. False when neither yields the rows.
bool ReadOnlyValues(Store& s, ValueMap* out, std::string* reason) {
    const fs::path file = DbPath(s);
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;  // nothing stored yet: defaults
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    for (const bool immutable : {false, true}) {
        sqlite3* db = nullptr;
        const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
        int code = sqlite3_open_v2(immutable ? uri.c_str() : file.string().c_str(), &db, flags, nullptr);
        if (code == SQLITE_OK) {
            ValueMap rows;
            int skipped = 0;
            code = ReadRows(db, &rows, &skipped);
            if (code == SQLITE_DONE) {
                sqlite3_close_v2(db);
                *out = std::move(rows);
                return true;
            }
        }
        *reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close_v2(db);
    }
    return false;
}

void ReleaseLock(Store& s) {
    if (s.lockFd >= 0) ::close(s.lockFd);  // closing the only descriptor drops the lock
    s.lockFd = -1;
}

// One writer per data folder: an advisory lock on "prefs.lock", held while the store is open and
// dropped by the system when the process ends however it ends. Empty when this run holds it, else
// why this run must not write.
std::string TakeWriterLock(Store& s) {
    ReleaseLock(s);
    const fs::path lock = s.folder / "prefs.lock";
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return "data folder " + s.folder.string() + " cannot be written (" + std::strerror(errno) + ")";
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return "another game is using data folder " + s.folder.string();
        return "cannot lock data folder " + s.folder.string() + " (" + std::strerror(err) + ")";
    }
    s.lockFd = fd;
    return {};
}

// Loads what the store holds without writing; the one line says why saving is off for the run.
bool OpenReadOnly(Store& s, const std::string& why) {
    ValueMap rows;
    std::string reason;
    if (ReadOnlyValues(s, &rows, &reason)) {
        s.values = std::move(rows);
        s.readOnly = true;
        s.readOnlyWhy = why;
        // A warning: the game plays on with the player's values, it only keeps nothing new.
        s.lastError = "Prefs: " + why + "; saved values are loaded, but this run saves nothing";
        Log::Warning(s.lastError);
    } else {
        LogOnce(s, "Prefs: " + why + " and " + DbPath(s).string() + " cannot be read (" + reason +
                       "); values are kept in memory only");
    }
    return false;
}

int WritePending(Store& s, std::string* error);

bool OpenLocked(Store& s, const fs::path& folder) {
    CloseDb(s);
    ReleaseLock(s);
    s.readOnly = false;
    s.readOnlyWhy.clear();
    s.folder = folder;
    s.attempted = true;
    s.values.clear();
    s.pending.clear();
    s.pendingDeleteAll = false;
    s.dirtySince = -1;
    s.lastError.clear();
    if (!s.atExitRegistered) {
        s.atExitRegistered = true;
        std::atexit([] { Prefs::Close(); });
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        LogOnce(s, "Prefs: cannot use data folder " + folder.string() + " (" +
                       (ec ? ec.message() : std::string("not a folder")) + "); values are kept in memory only");
        return false;
    }
    if (const std::string why = TakeWriterLock(s); !why.empty()) return OpenReadOnly(s, why);
    std::string reason;
    OpenResult result = OpenFile(s, &reason);
    ValueMap rescued;
    if (result == OpenResult::Damaged) {
        rescued = Salvage(DbPath(s));
        SetAside(s, reason, rescued.size());
        result = OpenFile(s, &reason);
    }
    if (result != OpenResult::Ok) {
        if (!rescued.empty()) s.values = std::move(rescued);
        // A file this run cannot write may still be read: its values beat defaults.
        else if (result == OpenResult::Failed) return OpenReadOnly(s, "cannot write " + DbPath(s).string() + " (" + reason + ")");
        LogOnce(s, "Prefs: cannot open " + DbPath(s).string() + " (" + reason + "); values are kept in memory only");
        return false;
    }
    if (!rescued.empty()) {
        // The rows that read back go into the fresh file at once.
        s.values = std::move(rescued);
        for (const auto& [key, value] : s.values) s.pending[key] = value;
        std::string error;
        if (WritePending(s, &error) == SQLITE_OK) s.pending.clear();
        else LogOnce(s, "Prefs: cannot write the saved values to " + DbPath(s).string() + ": " + error);
    }
    return true;
}

void EnsureOpen(Store& s) {
    if (!s.attempted) OpenLocked(s, s.folder.empty() ? Prefs::DefaultFolder() : s.folder);
}

int BindAndStep(sqlite3_stmt* stmt, const std::string& key, const Value* value) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        sqlite3_bind_int(stmt, 2, static_cast<int>(value->index()) + 1);
        if (const int* i = std::get_if<int>(value)) {
            sqlite3_bind_int64(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(value)) {
            sqlite3_bind_double(stmt, 3, *f);
        } else {
            const std::string& text = std::get<std::string>(*value);
            sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
    }
    const int code = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// One transaction with every pending change. Returns the failing SQLite code, or SQLITE_OK.
int WritePending(Store& s, std::string* error) {
    int code = SQLITE_OK;
    if (!Exec(s.db, "BEGIN IMMEDIATE", &code, error)) return code;
    if (s.pendingDeleteAll && !Exec(s.db, "DELETE FROM prefs", &code, error)) {
        sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
        return code;
    }
    for (const auto& [key, value] : s.pending) {
        code = BindAndStep(value ? s.upsert : s.erase, key, value ? &*value : nullptr);
        if (code != SQLITE_OK) {
            *error = sqlite3_errmsg(s.db);
            sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return code;
        }
    }
    if (!Exec(s.db, "COMMIT", &code, error)) {
        sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
        return code;
    }
    return SQLITE_OK;
}

bool SaveLocked(Store& s, bool mayWait = false) {
    EnsureOpen(s);
    if (!s.Dirty()) return true;
    if (!s.db) return false;
    // A save in the frame never waits for a lock another program holds: it is kept for the next
    // one. Only the last save at exit may wait a little.
    sqlite3_busy_timeout(s.db, mayWait ? 1000 : 0);
    std::string error;
    int code = WritePending(s, &error);
    if ((code & 0xff) == SQLITE_BUSY && !mayWait) {
        LogOnce(s, "Prefs: " + DbPath(s).string() + " is locked by another program; changes wait for the next save");
        return false;
    }
    if (IsDamage(code)) {
        // The file broke under us: start a fresh one and write everything held in memory.
        auto keep = std::move(s.values);
        CloseDb(s);
        SetAside(s, error);
        std::string reason;
        const bool reopened = OpenFile(s, &reason) == OpenResult::Ok;
        s.values = std::move(keep);
        if (reopened) {
            s.pending.clear();
            for (const auto& [key, value] : s.values) s.pending[key] = value;
            s.pendingDeleteAll = false;
            code = WritePending(s, &error);
        } else {
            error = reason;
        }
    }
    if (code != SQLITE_OK) {
        LogOnce(s, "Prefs: save to " + DbPath(s).string() + " failed: " + error);
        return false;
    }
    s.pending.clear();
    s.pendingDeleteAll = false;
    s.dirtySince = -1;
    s.lastError.clear();
#ifdef __EMSCRIPTEN__
    // The page's file system lives in memory: the commit reaches the browser's storage here.
    EM_ASM({ if (Module.jjPersist) Module.jjPersist(); });
#endif
    return true;
}

void Put(std::string_view key, Value value) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureOpen(s);
    auto it = s.values.find(key);
    if (it != s.values.end() && it->second == value) return;
    s.values.insert_or_assign(std::string(key), value);
    s.pending.insert_or_assign(std::string(key), std::move(value));
}

template <class T>
std::optional<T> Read(std::string_view key) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureOpen(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

}  // namespace

bool Prefs::Open(const fs::path& folder) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (s.attempted) SaveLocked(s);
    return OpenLocked(s, folder);
}

void Prefs::Close() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.attempted) return;
    SaveLocked(s, /*mayWait=*/true);
    CloseDb(s);
    ReleaseLock(s);
    s.attempted = false;
}

bool Prefs::IsOpen() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.db != nullptr;
}

bool Prefs::IsReadOnly(std::string* why) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (why) *why = s.readOnlyWhy;
    return s.readOnly;
}

fs::path Prefs::DefaultFolder() {
    const Product product = CurrentProduct();
    if (const char* dir = std::getenv(DataFolderVariable(product).c_str()); dir && *dir) return fs::path(dir);
    // Relative values of XDG_DATA_HOME are to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / product.dataFolder;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share" / product.dataFolder;
    return fs::path("." + product.dataFolder);
}

fs::path Prefs::Folder() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.folder;
}

fs::path Prefs::FilePath() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.folder.empty() ? fs::path() : DbPath(s);
}

void Prefs::SetInt(std::string_view key, int value) { Put(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Put(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

int Prefs::GetInt(std::string_view key, int defaultValue) { return Read<int>(key).value_or(defaultValue); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Read<float>(key).value_or(defaultValue); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto v = Read<std::string>(key);
    return v ? std::move(*v) : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureOpen(s);
    return s.values.find(key) != s.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureOpen(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.pending.insert_or_assign(std::string(key), std::nullopt);
}

void Prefs::DeleteAll() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureOpen(s);
    s.values.clear();
    s.pending.clear();
    s.pendingDeleteAll = true;
}

bool Prefs::Save() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return SaveLocked(s);
}

bool Prefs::HasUnsavedChanges() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.Dirty();
}

void Prefs::Pump(double now) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.attempted || !s.Dirty()) {
        s.dirtySince = -1;
        return;
    }
    if (s.dirtySince < 0) s.dirtySince = now;
    if (now - s.dirtySince < s.autoSaveDelay) return;
    // A failed save waits another delay instead of retrying every frame.
    if (!SaveLocked(s)) s.dirtySince = now;
}

double Prefs::AutoSaveDueAt() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.attempted || !s.Dirty()) return std::numeric_limits<double>::infinity();
    if (s.dirtySince < 0) return -std::numeric_limits<double>::infinity();
    return s.dirtySince + s.autoSaveDelay;
}

void Prefs::SetAutoSaveDelay(double seconds) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.autoSaveDelay = seconds < 0 ? 0 : seconds;
}

double Prefs::AutoSaveDelay() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.autoSaveDelay;
}

}  // namespace engine
