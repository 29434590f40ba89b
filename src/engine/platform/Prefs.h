#pragma once
// The key-value preference store: integer, float and text values by key, kept in a SQLite file
// ("prefs.db") in the user's data folder.
//
// Reads and writes work on an in-memory copy; Save() writes every change since the last save in
// one transaction, so a crash leaves each key at its last or previous saved value. Unsaved
// changes reach the disk by themselves: Pump(now), called once a frame, saves once changes have
// waited AutoSaveDelay() seconds, and Close() (also run at exit) saves what is left.
// A damaged file is renamed aside ("prefs.db.corrupt-<time>") with a log line; the rows a table
// scan still reads from it are written to the fresh store. One process writes a data folder at a
// time (a lock on "prefs.lock"); a second one, or one on a read-only folder, loads the stored
// values and saves nothing, with one log line. If the folder cannot be used at all the store
// keeps working in memory. A save never waits in the frame for a lock another program holds.
//
// Like the rest of the engine it is meant for the main thread; calls are serialised anyway.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    // Opens the store in folder (created if missing), saving and closing any store open before.
    // Returns false when the folder or the file cannot be used; the store then works in memory.
    static bool Open(const std::filesystem::path& folder);
    // Saves pending changes and closes the file. The next call opens the default folder again.
    static void Close();
    static bool IsOpen();
    // Values were loaded but this run cannot save them; why says so (empty when it can).
    static bool IsReadOnly(std::string* why = nullptr);

    // The folder the store opens when none was given, named by the product (engine/core/Product.h,
    // "juicejar" for the game): $JUICEJAR_DATA_DIR, else $XDG_DATA_HOME/juicejar, else
    // ~/.local/share/juicejar.
    static std::filesystem::path DefaultFolder();
    // The folder in use (empty before the first use).
    static std::filesystem::path Folder();
    static std::filesystem::path FilePath();

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // A key stored with another type reads as the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes all unsaved changes in one transaction. True when nothing was left unsaved.
    static bool Save();
    static bool HasUnsavedChanges();

    // Per-frame drive; now is any steadily increasing clock in seconds.
    static void Pump(double now);
    static void SetAutoSaveDelay(double seconds);
    static double AutoSaveDelay();
};

}  // namespace engine
