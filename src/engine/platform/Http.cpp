// The browser build has its own client (HttpBrowser.cpp).
#ifndef __EMSCRIPTEN__
#include "engine/platform/Http.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Product.h"
#include "engine/platform/Application.h"
#include "engine/platform/HttpCurl.h"
#include "engine/platform/HttpShared.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// One request with all that curl points into while it runs. curl keeps raw pointers to this object
// and its error buffer, so it lives behind a unique_ptr and changes owner without changing
// address.
struct Transfer {
    HttpHandle handle;
    HttpCallback done;
    const curl::Api* api = nullptr;  // null when no libcurl could be loaded
    CURL* easy = nullptr;
    std::string startError;  // why the request never started
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string statusLine;

    std::size_t cap = 0;
    // Set by WriteBody before it stops the transfer; curl itself then reports only a write error,
    // and Finish uses this flag and fileFailed to give the real reason.
    bool overCap = false;

    fs::path file;  // set for downloads
    fs::path part;
    fs::path confineTo;
    // Held open until the transfer ends, so that creating, renaming and removing the part file all
    // happen in the same folder, even if its path comes to mean another one meanwhile.
    int dirFd = -1;  // the folder holding file and part, opened without following links below confineTo
    std::size_t written = 0;
    std::FILE* out = nullptr;
    bool fileFailed = false;
    std::string fileError;

    std::string upload;
    std::size_t uploadPos = 0;
    // The easy handle goes first because it still refers to the header list and the form. It must
    // have left the multi handle before this runs, which Pump and DropAll see to.
    ~Transfer() {
        if (out) std::fclose(out);
        if (dirFd >= 0) ::close(dirFd);
        if (!api) return;
        if (easy) api->easy_cleanup(easy);
        api->slist_free_all(headers);
        api->mime_free(mime);
    }
};

void RemovePart(Transfer& t);

// Owns the transfer queue and the requests in it. There is no thread behind it: transfers move
// forward only while Pump runs.
struct Client {
    const curl::Api* api = nullptr;
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    // Requests that never reached the network; each is answered with its error at the next Pump.
    std::vector<std::unique_ptr<Transfer>> unstarted;
    std::uint64_t nextId = 1;

    // libcurl is opened with the first request, not with the program.
    const curl::Api* Open() {
        // As long as there is no queue, each new request tries again, so one failed attempt does
        // not settle the matter here.
        if (!multi) {
            api = curl::Load();
            if (api) multi = api->multi_init();
            if (api && !multi) Log::Error("Http: libcurl cannot make a transfer queue");
        }
        // A test may have swapped the library away since; the queue made earlier stays its own.
        return multi && curl::Load() ? api : nullptr;
    }
    ~Client() {
        // Handles have to be taken out of the queue before it is cleaned up. Without a queue there
        // are no transfers, so DropAll does not use the null api.
        DropAll();
        if (multi) api->multi_cleanup(multi);
    }
    void DropAll() {
        for (auto& [easy, t] : transfers) {
            api->multi_remove_handle(multi, easy);
            // The owner's handle outlives the transfer and shows the cancellation; the callback is
            // not called.
            HttpAccess::R(*t->handle).result = HttpResult::Cancelled;
            if (t->out) {
                std::fclose(t->out);
                t->out = nullptr;
                RemovePart(*t);
            }
        }
        transfers.clear();
        for (auto& t : unstarted) HttpAccess::R(*t->handle).result = HttpResult::Cancelled;
        unstarted.clear();
    }
};

Client& C() {
    static Client client;
    return client;
}

// Opens (creating as needed) the folder that holds t's file: from confineTo down one name at a
// time, never following a link, or the named folder itself when no confinement was asked for.
bool OpenFolder(Transfer& t) {
    // A second call reuses the folder that is already open.
    if (t.dirFd >= 0) return true;
    const fs::path parent = t.file.parent_path().empty() ? fs::path(".") : t.file.parent_path();
    if (t.confineTo.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        t.dirFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return t.dirFd >= 0;
    }
    // Purely textual: with confineTo "/a/b", "/a/b/c" gives "c" and "/a/x" gives "../x", which is
    // refused. The result is empty when no relative path exists, as between an absolute and a
    // relative one.
    const fs::path rel = parent.lexically_relative(t.confineTo);
    if (rel.empty() || *rel.begin() == "..") return false;
    std::error_code ec;
    fs::create_directories(t.confineTo, ec);
    int fd = ::open(t.confineTo.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const fs::path& name : rel) {
        // After a failed open the remaining names are skipped and -1 is returned as failure below.
        // The name "." stands for confineTo itself.
        if (fd < 0 || name == ".") continue;
        // lexically_relative does not tidy up the path, so ".." can also turn up after the first
        // name; following it could climb back out.
        if (name == "..") {
            ::close(fd);
            return false;
        }
        ::mkdirat(fd, name.c_str(), 0755);  // already there is fine; the open below decides
        // Opened relative to the folder just held, so a link put in place of a name makes the open
        // fail instead of leading elsewhere.
        const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    t.dirFd = fd;
    return fd >= 0;
}

// The part file, opened afresh (emptied) without following a link at its name.
bool OpenPart(Transfer& t) {
    if (!OpenFolder(t)) {
        t.fileError = "cannot write " + t.part.string() + ": its folder cannot be opened safely";
        return false;
    }
    const int fd = ::openat(t.dirFd, t.part.filename().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        t.fileError = "cannot write " + t.part.string() + ": " + std::strerror(errno);
        return false;
    }
    // On success the stream owns fd and fclose closes both; on failure fd is still ours to close.
    t.out = ::fdopen(fd, "wb");
    if (!t.out) {
        ::close(fd);
        t.fileError = "cannot write " + t.part.string();
        return false;
    }
    return true;
}

void RemovePart(Transfer& t) {
    // The result is ignored, as the part file may never have been made. Without an open folder
    // there is nothing to remove.
    if (t.dirFd >= 0) ::unlinkat(t.dirFd, t.part.filename().c_str(), 0);
}

// Called by curl for each piece of the body. Any return value other than n makes curl abort the
// transfer, which is how the limits are enforced.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (!t->file.empty()) {
        // The same cap as a body in memory, counted on what curl hands over (decompressed).
        if (t->written + n > t->cap) {
            t->overCap = true;
            return 0;
        }
        // Opened with the first bytes, so a request that fails before any body arrives leaves no
        // file. Finish handles the empty body.
        if (!t->out && !OpenPart(*t)) {
            t->fileFailed = true;
            return 0;
        }
        t->written += n;
        if (std::fwrite(data, 1, n, t->out) != n) {
            t->fileFailed = true;
            t->fileError = "cannot write " + t->part.string();
            return 0;
        }
        return n;
    }
    auto& body = HttpAccess::R(*t->handle).body;
    if (body.size() + n > t->cap) {
        t->overCap = true;
        return 0;  // makes curl stop the transfer
    }
    body.append(data, n);
    return n;
}

size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // curl hands over one header line at a time, without a terminating zero, so its length must
    // come from size * count.
    const std::string_view line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        std::string_view trimmed = line;
        while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == '\n')) trimmed.remove_suffix(1);
        t->statusLine = std::string(trimmed);
        // A new answer (after a redirect) starts its body afresh.
        HttpAccess::R(*t->handle).body.clear();
        t->written = 0;
        if (t->out) {
            // Flushed first, or bytes still in the stream's buffer would reach the file after it
            // was emptied. The rewind then puts the next write at the start instead of leaving a
            // gap.
            std::fflush(t->out);
            if (::ftruncate(::fileno(t->out), 0) != 0) t->fileFailed = true;
            std::rewind(t->out);
        }
    }
    return size * count;
}

size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // Hands over as much as fits. With 10 bytes and room for 4, the calls give 4, 4, 2 and then 0,
    // which tells curl that the data has ended.
    const size_t n = std::min(size * count, t->upload.size() - t->uploadPos);
    std::copy_n(t->upload.data() + t->uploadPos, n, buffer);
    t->uploadPos += n;
    return n;
}

// Rounds to the nearest millisecond, so 0.25 gives 250. Zero and negative values give 0, which
// curl takes as no limit for the whole transfer and as its own default for connecting.
long Millis(double seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000.0 + 0.5) : 0L; }

// Builds the easy handle common to every kind of request; the caller adds its method.
std::unique_ptr<Transfer> Prepare(const std::string& url, HttpCallback done, const HttpOptions& options) {
    auto t = std::make_unique<Transfer>();
    t->handle = std::make_shared<HttpRequest>();
    HttpAccess::Id(*t->handle) = C().nextId++;
    HttpAccess::R(*t->handle).url = url;
    t->done = std::move(done);
    t->cap = options.maxBodyBytes;
    // On failure the transfer comes back with easy null and startError set, so callers must check
    // easy before using it or api.
    t->api = C().Open();
    if (!t->api) {
        t->startError = "no HTTP client: " + curl::LoadError();
        return t;
    }
    const curl::Api& a = *t->api;
    t->easy = a.easy_init();
    if (!t->easy) {
        t->startError = "no HTTP client: libcurl cannot make a request";
        return t;
    }
    CURL* e = t->easy;
    a.easy_setopt(e, CURLOPT_URL, url.c_str());
    a.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have their own list, so that a server cannot send the client on to another kind of
    // address, such as file:.
    a.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    a.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    // A negative limit becomes 0, because curl reads -1 as any number of redirects.
    a.easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects < 0 ? 0 : options.maxRedirects));
    a.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate matches the host name; VERIFYPEER alone checks only who
    // issued it.
    a.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its timeouts, which does not go well with threads.
    a.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    a.easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(options.timeoutSeconds));
    a.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(options.connectTimeoutSeconds));
    a.easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    const std::string agent = CurrentProduct().userAgent + "/" + Application::Version();
    a.easy_setopt(e, CURLOPT_USERAGENT, agent.c_str());  // copied by curl
    a.easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    a.easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
    a.easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    a.easy_setopt(e, CURLOPT_HEADERFUNCTION, ReadHeader);
    a.easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    // No "Expect: 100-continue" round trip before sending a body.
    t->headers = a.slist_append(t->headers, "Expect:");
    for (const auto& [name, value] : options.headers) {
        // curl copies the text, so the temporary string may go at once.
        t->headers = a.slist_append(t->headers, (name + ": " + value).c_str());
    }
    return t;
}

// A request that cannot start is still answered through Pump, like any other failure.
HttpHandle Start(std::unique_ptr<Transfer> t) {
    // Taken before t is moved into a list, after which t is empty.
    HttpHandle handle = t->handle;
    Client& c = C();
    if (t->easy) {
        // Set here and not in Prepare, because Put still adds a header in between.
        t->api->easy_setopt(t->easy, CURLOPT_HTTPHEADER, t->headers);
        const CURLMcode code = t->api->multi_add_handle(c.multi, t->easy);
        if (code == CURLM_OK) {
            c.transfers.emplace(t->easy, std::move(t));
            return handle;
        }
        t->startError = std::string("cannot start request: ") + t->api->multi_strerror(code);
        Log::Error("Http: " + t->startError);
    }
    c.unstarted.push_back(std::move(t));
    return handle;
}

// For a request that never started.
void Refuse(Transfer& t) {
    HttpResponse& r = HttpAccess::R(*t.handle);
    // The same result as a failed connection, so callers need no separate case for a client that
    // could not start.
    r.result = HttpResult::ConnectionError;
    r.error = t.startError;
}

void Finish(Transfer& t, CURLcode code) {
    const curl::Api& a = *t.api;
    HttpResponse& r = HttpAccess::R(*t.handle);
    long status = 0;
    a.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    char* effective = nullptr;
    // The address after any redirects. The string belongs to the easy handle and is copied before
    // that is cleaned up.
    if (a.easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) r.url = effective;
    char* type = nullptr;
    if (a.easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) r.contentType = type;
    if (t.out) {
        // fclose writes out what is still buffered, so a full disk may show up only here. After a
        // failed transfer that failure is the one reported.
        if (std::fclose(t.out) != 0 && code == CURLE_OK) {
            t.fileFailed = true;
            t.fileError = "cannot write " + t.part.string();
        }
        t.out = nullptr;
    }

    // The order matters: our own reasons for stopping come before curl's code, which would just
    // say that writing failed. The status counts only once the transfer itself went well.
    if (t.overCap) {
        r.result = HttpResult::DataProcessingError;
        r.error = "body larger than " + std::to_string(t.cap) + " bytes";
    } else if (t.fileFailed) {
        r.result = HttpResult::DataProcessingError;
        r.error = t.fileError;
    } else if (code != CURLE_OK) {
        r.result = HttpResult::ConnectionError;
        // The buffer holds the more detailed message, but curl does not fill it for every error.
        r.error = t.errorBuffer[0] ? t.errorBuffer : a.easy_strerror(code);
    } else if (status >= 400) {
        r.result = HttpResult::ProtocolError;
        r.error = t.statusLine.empty() ? "HTTP " + std::to_string(status) : t.statusLine;
    } else {
        r.result = HttpResult::Success;
    }
    // A failed request offers no partial body, and the text of an error page is dropped as well.
    if (r.result != HttpResult::Success) r.body.clear();

    if (!t.file.empty()) {
        if (r.result == HttpResult::Success && t.dirFd < 0) {
            // An empty body never opened the file.
            if (OpenPart(t)) {
                std::fclose(t.out);
                t.out = nullptr;
            } else {
                r.result = HttpResult::DataProcessingError;
                r.error = t.fileError;
            }
        }
        // The file gets its real name only when complete. A rename within one folder replaces an
        // older file in one step, so nobody sees it half written.
        if (r.result == HttpResult::Success &&
            ::renameat(t.dirFd, t.part.filename().c_str(), t.dirFd, t.file.filename().c_str()) != 0) {
            r.result = HttpResult::DataProcessingError;
            r.error = "cannot write " + t.file.string() + ": " + std::strerror(errno);
        }
        if (r.result != HttpResult::Success) RemovePart(t);
    }
    if (r.result == HttpResult::InProgress) r.result = HttpResult::ConnectionError;
}

}  // namespace

HttpHandle Http::Get(std::string url, HttpCallback done, HttpOptions options) {
    auto t = Prepare(url, std::move(done), options);
    if (t->easy) t->api->easy_setopt(t->easy, CURLOPT_HTTPGET, 1L);
    return Start(std::move(t));
}

HttpHandle Http::Download(std::string url, fs::path file, HttpCallback done, HttpOptions options) {
    auto t = Prepare(url, std::move(done), options);
    if (t->easy) t->api->easy_setopt(t->easy, CURLOPT_HTTPGET, 1L);
    // A non-empty file is what makes WriteBody write to disk. "a.zip" is collected in "a.zip.part"
    // beside it, so that the final rename stays in one folder.
    t->file = file;
    t->part = file;
    t->part += ".part";
    t->confineTo = options.confineTo;
    return Start(std::move(t));
}

HttpHandle Http::PostForm(std::string url, std::vector<HttpFormSection> sections, HttpCallback done,
                          HttpOptions options) {
    auto t = Prepare(url, std::move(done), options);
    // api may be null here, so the form cannot be built; Start queues the error for the next Pump.
    if (!t->easy) return Start(std::move(t));
    const curl::Api& a = *t->api;
    t->mime = a.mime_init(t->easy);
    for (const HttpFormSection& s : sections) {
        curl_mimepart* part = a.mime_addpart(t->mime);
        a.mime_name(part, s.name.c_str());
        // Copied with an explicit length, so binary data with zero bytes arrives whole and
        // sections may go when this function returns.
        a.mime_data(part, s.data.data(), s.data.size());
        if (!s.fileName.empty()) a.mime_filename(part, s.fileName.c_str());
        if (!s.contentType.empty()) a.mime_type(part, s.contentType.c_str());
    }
    a.easy_setopt(t->easy, CURLOPT_MIMEPOST, t->mime);
    return Start(std::move(t));
}

HttpHandle Http::Put(std::string url, std::string bytes, std::string contentType, HttpCallback done,
                     HttpOptions options) {
    auto t = Prepare(url, std::move(done), options);
    if (!t->easy) return Start(std::move(t));
    const curl::Api& a = *t->api;
    if (!contentType.empty()) t->headers = a.slist_append(t->headers, ("Content-Type: " + contentType).c_str());
    // Moved into the transfer because curl reads it piece by piece during later Pumps, long after
    // the caller's bytes are gone.
    t->upload = std::move(bytes);
    a.easy_setopt(t->easy, CURLOPT_UPLOAD, 1L);
    a.easy_setopt(t->easy, CURLOPT_READFUNCTION, ReadUpload);
    a.easy_setopt(t->easy, CURLOPT_READDATA, t.get());
    // curl takes this option as a 64-bit curl_off_t through variable arguments, so the cast is
    // needed for the right width.
    a.easy_setopt(t->easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(t->upload.size()));
    return Start(std::move(t));
}

void Http::Pump() {
    Client& c = C();
    // Leaves early when idle, so calling this once a frame costs next to nothing.
    if (c.transfers.empty() && c.unstarted.empty()) return;
    std::vector<std::unique_ptr<Transfer>> finished;
    // Requests that never started are answered now, except the cancelled ones.
    for (auto& t : c.unstarted) {
        if (HttpAccess::R(*t->handle).result == HttpResult::Cancelled) continue;
        Refuse(*t);
        // Leaves an empty pointer in the list, which is cleared right after the loop.
        finished.push_back(std::move(t));
    }
    c.unstarted.clear();
    // Requests cancelled since the last frame go first, without callbacks.
    for (auto it = c.transfers.begin(); it != c.transfers.end();) {
        if (HttpAccess::R(*it->second->handle).result == HttpResult::Cancelled) {
            c.api->multi_remove_handle(c.multi, it->first);
            if (it->second->out) {
                std::fclose(it->second->out);
                it->second->out = nullptr;
                RemovePart(*it->second);
            }
            it = c.transfers.erase(it);
        } else {
            ++it;
        }
    }
    if (c.multi) {
        int running = 0;
        // Does whatever can be done now and returns without waiting for the network.
        c.api->multi_perform(c.multi, &running);
        int left = 0;
        while (CURLMsg* msg = c.api->multi_info_read(c.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = c.transfers.find(msg->easy_handle);
            if (it == c.transfers.end()) continue;
            // Finish comes before the handle is removed: the message curl returned is no longer
            // valid after that.
            Finish(*it->second, msg->data.result);
            c.api->multi_remove_handle(c.multi, it->first);
            // Kept alive in finished until the callbacks have run; the easy handles are cleaned up
            // when this function returns.
            finished.push_back(std::move(it->second));
            c.transfers.erase(it);
        }
    }
    // Callbacks run last, so they may start new requests or shut the client down.
    RunHttpCallbacks(finished);
}

std::size_t Http::ActiveCount() {
    std::size_t n = 0;
    // Asks each handle instead of taking the list sizes, because a cancelled request stays listed
    // until the next Pump.
    for (const auto& [easy, t] : C().transfers) n += !t->handle->IsDone();
    for (const auto& t : C().unstarted) n += !t->handle->IsDone();
    return n;
}

// Cancels what is pending without callbacks. The queue itself stays, so new requests can still be
// started afterwards.
void Http::Shutdown() { C().DropAll(); }

}  // namespace engine
#endif
