#pragma once
// libcurl, opened at run time on the first request instead of at exec: its library tree (TLS,
// HTTP/2, LDAP, SSH, ...) costs a start-up that makes no request, which is most of them. Only
// Http.cpp calls through this table; nothing else names a curl function, so the programs do not
// link the library.
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include <string>

namespace engine::curl {

// The file opened; its package must stay in the Debian package's run-time Depends.
inline constexpr const char* kLibrary = "libcurl.so.4";
// CURLOPT_PROTOCOLS_STR and CURLOPT_REDIR_PROTOCOLS_STR, which keep every request to http and
// https, came with 7.85.0; an older library would take every protocol, so it is refused.
inline constexpr unsigned kOldestVersion = 0x075500;

struct Api {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_version_info) version_info;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_strerror) multi_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_mime_init) mime_init;
    decltype(&::curl_mime_addpart) mime_addpart;
    decltype(&::curl_mime_name) mime_name;
    decltype(&::curl_mime_data) mime_data;
    decltype(&::curl_mime_filename) mime_filename;
    decltype(&::curl_mime_type) mime_type;
    decltype(&::curl_mime_free) mime_free;
};

// The table, the library opened and initialised on the first call (main thread); nullptr when it
// cannot be, after one log line saying why. The answer is kept: a missing library is not looked
// for again at every request.
const Api* Load();
// Why Load() gave nullptr ("" before the first try or after a success).
const std::string& LoadError();
// Tests: the next Load() opens this file instead (a library once opened stays open; only the
// table is forgotten). Call with no request running.
void UseLibraryForTests(std::string file);

}  // namespace engine::curl
#endif
