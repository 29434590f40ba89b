/*
 * Opens libcurl at run time through SDL and gathers the functions the client needs into one table.
 * Load tries this once and remembers the outcome, giving out the table or null, and LoadError
 * tells what went wrong. Both work on a single state behind a mutex, which UseLibraryForTests
 * resets so that the next Load tries another file.
 */
#ifndef __EMSCRIPTEN__
#include "engine/platform/HttpCurl.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>

#include "engine/core/LibrarySymbols.h"
#include "engine/core/Log.h"

namespace engine::curl {
namespace {

struct State {
    std::mutex mutex;
    std::string file = kLibrary;
    bool tried = false;
    Api api{};
    // Null until a load succeeds, then the address of api in this same object.
    const Api* loaded = nullptr;
    std::string error;
};

State& S() {
    static State state;
    return state;
}

// Called with the mutex held. Returns an empty string on success, otherwise the reason.
std::string Try(State& s) {
    void* lib = SDL_LoadObject(s.file.c_str());
    if (!lib) return s.file + " cannot be loaded: " + SDL_GetError();
    Api a{};
    LibrarySymbols symbols(lib);
// One name gives both the member and the symbol: version_info fills a.version_info from
// "curl_version_info".
#define JJ_CURL_FIND(name) symbols.Find(a.name, "curl_" #name)
    JJ_CURL_FIND(global_init), JJ_CURL_FIND(version_info), JJ_CURL_FIND(easy_init), JJ_CURL_FIND(easy_setopt),
        JJ_CURL_FIND(easy_getinfo), JJ_CURL_FIND(easy_cleanup), JJ_CURL_FIND(easy_strerror),
        JJ_CURL_FIND(multi_init), JJ_CURL_FIND(multi_cleanup), JJ_CURL_FIND(multi_add_handle),
        JJ_CURL_FIND(multi_remove_handle), JJ_CURL_FIND(multi_perform), JJ_CURL_FIND(multi_info_read),
        JJ_CURL_FIND(multi_strerror), JJ_CURL_FIND(slist_append), JJ_CURL_FIND(slist_free_all),
        JJ_CURL_FIND(mime_init), JJ_CURL_FIND(mime_addpart), JJ_CURL_FIND(mime_name), JJ_CURL_FIND(mime_data),
        JJ_CURL_FIND(mime_filename), JJ_CURL_FIND(mime_type), JJ_CURL_FIND(mime_free);
#undef JJ_CURL_FIND
    // A library without curl's functions is left open: unloading what may have started threads or
    // registered handlers at load is not safe, and it is opened once.
    if (!symbols.missing().empty()) return s.file + " is not a usable libcurl: it has no " + symbols.missing();
    const curl_version_info_data* v = a.version_info(CURLVERSION_NOW);
    if (!v || v->version_num < kOldestVersion) {
        return s.file + " is libcurl " + (v && v->version ? v->version : "of an unknown version") +
               ", older than 7.85.0, which cannot keep requests to http and https";
    }
    if (const CURLcode code = a.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        return s.file + " did not start: " + a.easy_strerror(code);
    }
    // Stored only once every check has passed, so a failed attempt leaves the table as it was.
    s.api = a;
    return {};
}

}  // namespace

const Api* Load() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // A failure is remembered too: later calls return null without opening the file or logging
    // again.
    if (s.tried) return s.loaded;
    s.tried = true;
    const Uint64 start = SDL_GetPerformanceCounter();
    s.error = Try(s);
    if (!s.error.empty()) {
        Log::Error("Http: " + s.error + "; every network request fails");
        return nullptr;
    }
    s.loaded = &s.api;
    char took[32];
    // Ticks to milliseconds: 50000 ticks at 10000000 a second print as 5.0.
    std::snprintf(took, sizeof took, "%.1f",
                  static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                      static_cast<double>(SDL_GetPerformanceFrequency()));
    Log::Info(std::string("Http: ") + s.api.version_info(CURLVERSION_NOW)->version + " loaded in " + took + " ms");
    return s.loaded;
}

// Empty before the first Load and after a successful one.
const std::string& LoadError() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.error;
}

void UseLibraryForTests(std::string file) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.file = std::move(file);
    // Nothing is opened here. A table pointer given out earlier still points at the same storage,
    // which the next successful Load overwrites.
    s.tried = false;
    s.loaded = nullptr;
    s.error.clear();
}

}  // namespace engine::curl
#endif
