// The HTTP client of the browser build: the page's fetch() in place of libcurl, with the same
// interface and limits. Only http: and https: addresses are fetched; the body is read chunk by
// chunk and the transfer aborted once it passes the cap; the timeout aborts it too. Answers
// arrive between frames (from the page's event loop) and are handed to their callbacks by Pump,
// on the main thread, like the desktop client's. Redirects are the browser's (it follows up to
// 20 and never leaves http/https); TLS is the browser's; the browser sets the User-Agent.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Http.h"
#include "engine/platform/HttpShared.h"

namespace fs = std::filesystem;

// kind: 0 an answer (status, body), 1 no answer (error text in body), 2 body over the cap.
extern "C" EMSCRIPTEN_KEEPALIVE void jj_http_done(int id, int kind, int status, char* body, int length,
                                                  const char* contentType, const char* url);

// Starts the request; the outcome comes back through jj_http_done(id, ...).
EM_JS(void, jj_http_start,
      (int id, const char* method, const char* url, const char* headersJson, const char* body, int bodyLength,
       double cap, int timeoutMs),
      {
          const fetches = Module.jjFetches || (Module.jjFetches = {});
          const controller = new AbortController();
          fetches[id] = controller;
          let why = "";
          const timer = timeoutMs > 0 ? setTimeout(function() {
              // Aborting rejects the fetch with a generic abort error, so the reason is noted
              // first; the catch handler at the end prefers it and the caller reads "timed out".
              why = "timed out";
              controller.abort();
          }, timeoutMs) : 0;
          const done = function(kind, status, bytes, type, finalUrl) {
              clearTimeout(timer);
              // An id that is gone was dropped by jj_http_abort, so nothing is allocated or
              // reported for it. Deleting the entry below also makes a second call for the same id
              // do nothing.
              if (!fetches[id]) return;
              delete fetches[id];
              let ptr = 0;
              if (bytes && bytes.length) {
                  // The C++ side takes over this block and frees it in jj_http_done, while the two
                  // strings below stay owned here and are freed after the call. An empty body is
                  // passed as a null pointer with length 0.
                  ptr = _malloc(bytes.length);
                  HEAPU8.set(bytes, ptr);
              }
              const text = function(value) {
                  // lengthBytesUTF8 leaves out the closing zero that stringToUTF8 writes, hence
                  // the extra byte.
                  const size = lengthBytesUTF8(value) + 1;
                  const at = _malloc(size);
                  stringToUTF8(value, at, size);
                  return at;
              };
              const typePtr = text(type || "");
              const urlPtr = text(finalUrl || "");
              _jj_http_done(id, kind, status, ptr, bytes ? bytes.length : 0, typePtr, urlPtr);
              _free(typePtr);
              _free(urlPtr);
          };
          const init = {
              method: UTF8ToString(method),
              headers: JSON.parse(UTF8ToString(headersJson)),
              signal: controller.signal,
              redirect: "follow",
              credentials: "omit",
          };
          if (bodyLength > 0) init.body = HEAPU8.slice(body, body + bodyLength);
          fetch(UTF8ToString(url), init)
              .then(async function(response) {
                  const type = response.headers.get("content-type") || "";
                  // A missing length counts as 0 and passes. This is only an early way out that
                  // saves reading a body already declared too large; the running total below is
                  // what enforces the cap.
                  const declared = Number(response.headers.get("content-length") || 0);
                  if (declared > cap) {
                      // Keeps the catch handler silent if the abort surfaces there as an error,
                      // because this outcome is reported as kind 2.
                      why = "over";
                      controller.abort();
                      return done(2, response.status, null, type, response.url);
                  }
                  const chunks = [];
                  let total = 0;
                  if (response.body) {
                      const reader = response.body.getReader();
                      for (;;) {
                          const part = await reader.read();
                          if (part.done) break;
                          total += part.value.length;
                          // Tested before the chunk is kept, so the chunks held never add up to
                          // more than the cap. With a cap of 10 and chunks of 6 and 5 bytes, the
                          // total reaches 11 and the second chunk is dropped.
                          if (total > cap) {
                              why = "over";
                              controller.abort();
                              return done(2, response.status, null, type, response.url);
                          }
                          chunks.push(part.value);
                      }
                  }
                  const bytes = new Uint8Array(total);
                  let at = 0;
                  for (const c of chunks) {
                      bytes.set(c, at);
                      at += c.length;
                  }
                  done(0, response.status, bytes, type, response.url);
              })
              .catch(function(error) {
                  if (why === "over") return;
                  // The noted reason wins over the browser's own message. Status 0 and an empty
                  // address go with it, so jj_http_done keeps the address that was asked for.
                  const text = why || (error && error.message) || String(error);
                  done(1, 0, new TextEncoder().encode(text), "", "");
              });
      });

// Stops the fetch and forgets its id, which is what makes a late answer return early in the page's
// done function. An unknown id is ignored, so it may also be called for a request that was refused
// or has already answered.
EM_JS(void, jj_http_abort, (int id), {
    const fetches = Module.jjFetches || {};
    if (fetches[id]) {
        fetches[id].abort();
        delete fetches[id];
    }
});

namespace engine {

namespace {

// One request from Start until Pump or Shutdown removes it. The handle is shared with the caller,
// so it outlives this object.
struct Transfer {
    HttpHandle handle;
    HttpCallback done;
    std::size_t cap = 0;
    fs::path file;  // set for downloads
    fs::path confineTo;
    std::string body;  // kept until the page has copied it
    // The page's answer, handed over to the request by Pump (so it is done from that frame on,
    // as with the desktop client).
    bool answered = false;
    // Filled by jj_http_done, or by Start for a refused address. Until Pump moves it into the
    // handle, the caller still sees InProgress.
    HttpResponse outcome;
};

// Transfers are keyed by the id that the page hands back with its answer. Ids count upwards, so
// Pump walks the map in the order the requests were started.
struct Client {
    std::map<int, std::unique_ptr<Transfer>> transfers;
    int nextId = 1;
};

Client& C() {
    static Client* client = new Client;  // answers may come after static objects are gone
    return *client;
}

bool IsHttp(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || url.compare(colon, 3, "://") != 0) return false;
    std::string scheme = url.substr(0, colon);
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast to unsigned char.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https";
}

// A name or file name inside a form part's header: no quote or line break can end it early.
std::string FormQuoted(const std::string& text) {
    // Only these three characters are replaced, so a"b becomes a%22b and everything else goes
    // through byte for byte.
    std::string out;
    for (const char c : text) {
        if (c == '"') out += "%22";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else out += c;
    }
    return out;
}

bool HasLink(const fs::path& path) {
    // symlink_status looks at the name itself instead of what it points to. A name that does not
    // exist yet is no link, so a first download passes.
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

// Writes a downloaded body through file + ".part", renamed on success; neither name may be a
// link, and with a confinement the file must lie inside that folder with no link on the way.
std::string WriteDownload(const Transfer& t, const std::string& body) {
    // Returns an empty string on success and the error text otherwise; jj_http_done derives the
    // result from that.
    const fs::path part = fs::path(t.file).concat(".part");
    if (!t.confineTo.empty()) {
        // Compared as text after ".." is resolved. With the folder /data, /data/a/b.bin gives
        // a/b.bin and goes on, while /data/../etc/x becomes /etc/x, gives ../etc/x and is refused.
        // An empty result means the two paths cannot be related.
        const fs::path rel = t.file.lexically_normal().lexically_relative(t.confineTo.lexically_normal());
        if (rel.empty() || *rel.begin() == "..") return "cannot write " + t.file.string() + ": outside " + t.confineTo.string();
        fs::path at = t.confineTo;
        // Checks each folder between the confinement and the file: for a/b.bin that is just
        // /data/a. The last name is left to the check below, which also covers downloads without a
        // confinement.
        for (const fs::path& name : rel.parent_path()) {
            at /= name;
            if (HasLink(at)) return "cannot write " + t.file.string() + ": its folder cannot be opened safely";
        }
    }
    if (HasLink(t.file) || HasLink(part)) return "cannot write " + t.file.string() + ": a link stands there";
    std::error_code ec;
    // The error is not looked at here: if the folder is missing, opening the part file fails and
    // is reported below.
    if (t.file.has_parent_path()) fs::create_directories(t.file.parent_path(), ec);
    {
        // The stream has its own block so that the file is closed before it is renamed.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
        // Forces buffered bytes out now, while a failure can still be reported; the destructor
        // would swallow it. A failed open ends up here too, since the stream stays in its failed
        // state.
        if (!out.flush()) {
            fs::remove(part, ec);
            return "cannot write " + part.string();
        }
    }
    fs::rename(part, t.file, ec);
    if (ec) {
        fs::remove(part, ec);
        return "cannot write " + t.file.string() + ": " + ec.message();
    }
    return {};
}

// The common path of all four request methods. Every request gets an id and an entry in the map,
// even a refused one, so its callback is run by Pump and never from inside this call.
HttpHandle Start(const std::string& method, std::string url, HttpCallback done, const HttpOptions& options,
                 std::string body, std::vector<std::pair<std::string, std::string>> headers, fs::path file = {}) {
    Client& c = C();
    const int id = c.nextId++;
    auto t = std::make_unique<Transfer>();
    t->handle = std::make_shared<HttpRequest>();
    HttpAccess::Id(*t->handle) = static_cast<std::uint64_t>(id);
    // The requested address stands in until the page reports the one finally fetched.
    HttpAccess::R(*t->handle).url = url;
    t->done = std::move(done);
    t->cap = options.maxBodyBytes;
    t->file = std::move(file);
    t->confineTo = options.confineTo;
    t->body = std::move(body);
    // Copied before t is moved into the map, because it is needed for the return.
    HttpHandle handle = t->handle;
    if (!IsHttp(url)) {
        // Answered through Pump like any other failure, never sent.
        Log::Warning("Http: refused to fetch a non-http(s) address");
        // Starts from the handle's response so that the address is kept in the failure.
        t->outcome = HttpAccess::R(*handle);
        t->outcome.result = HttpResult::ConnectionError;
        t->outcome.error = "only http: and https: addresses are fetched";
        t->answered = true;
        c.transfers.emplace(id, std::move(t));
        return handle;
    }
    nlohmann::json h = nlohmann::json::object();
    for (const auto& [name, value] : options.headers) h[name] = value;
    // Written second, so a form's Content-Type with its boundary replaces one of the same name
    // from the options.
    for (const auto& [name, value] : headers) h[name] = value;
    // By default dump throws on text that is not valid UTF-8; this handler puts a replacement
    // character there instead.
    const std::string headersJson = h.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Whole milliseconds, rounded to nearest: 2.5 seconds gives 2500. With 0 the page sets no
    // timer.
    const int timeoutMs = options.timeoutSeconds > 0 ? static_cast<int>(options.timeoutSeconds * 1000.0 + 0.5) : 0;
    // Moving the unique_ptr leaves the Transfer where it is, so this reference stays valid after
    // the next line.
    Transfer& ref = *t;
    // Registered before the page is asked, because jj_http_done drops an answer whose id it cannot
    // find.
    c.transfers.emplace(id, std::move(t));
    jj_http_start(id, method.c_str(), url.c_str(), headersJson.c_str(), ref.body.data(), static_cast<int>(ref.body.size()),
                  static_cast<double>(ref.cap), timeoutMs);
    return handle;
}

}  // namespace

HttpHandle Http::Get(std::string url, HttpCallback done, HttpOptions options) {
    return Start("GET", std::move(url), std::move(done), options, {}, {});
}

HttpHandle Http::Download(std::string url, fs::path file, HttpCallback done, HttpOptions options) {
    // A non-empty file is what makes jj_http_done write the body to disk instead of returning it
    // in the response.
    return Start("GET", std::move(url), std::move(done), options, {}, {}, std::move(file));
}

HttpHandle Http::PostForm(std::string url, std::vector<HttpFormSection> sections, HttpCallback done,
                          HttpOptions options) {
    // nextId is only read here; Start then takes that same number, so each form sent has a
    // different one in its boundary.
    const std::string boundary = "----JuiceJarForm" + std::to_string(C().nextId) + "x" + std::to_string(std::rand());
    std::string body;
    for (const HttpFormSection& s : sections) {
        // Each section is a boundary line, its headers, an empty line and the raw data. The line
        // break after the data belongs to the next boundary, not to the data.
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + FormQuoted(s.name) + "\"";
        if (!s.fileName.empty()) body += "; filename=\"" + FormQuoted(s.fileName) + "\"";
        body += "\r\n";
        if (!s.contentType.empty()) body += "Content-Type: " + FormQuoted(s.contentType) + "\r\n";
        body += "\r\n" + s.data + "\r\n";
    }
    // The two extra dashes mark the end of the form; with no sections this line is the whole body.
    body += "--" + boundary + "--\r\n";
    return Start("POST", std::move(url), std::move(done), options, std::move(body),
                 {{"Content-Type", "multipart/form-data; boundary=" + boundary}});
}

HttpHandle Http::Put(std::string url, std::string bytes, std::string contentType, HttpCallback done,
                     HttpOptions options) {
    std::vector<std::pair<std::string, std::string>> headers;
    if (!contentType.empty()) headers.emplace_back("Content-Type", contentType);
    return Start("PUT", std::move(url), std::move(done), options, std::move(bytes), std::move(headers));
}

void Http::Pump() {
    Client& c = C();
    if (c.transfers.empty()) return;
    std::vector<std::unique_ptr<Transfer>> finished;
    for (auto it = c.transfers.begin(); it != c.transfers.end();) {
        const HttpResult result = it->second->handle->Response().result;
        // Tested before answered, so a request cancelled after its answer came but before this
        // frame still runs no callback.
        if (result == HttpResult::Cancelled) {
            jj_http_abort(it->first);
            it = c.transfers.erase(it);
        } else if (it->second->answered) {
            // From here on the caller's handle reports the request as done.
            HttpAccess::R(*it->second->handle) = std::move(it->second->outcome);
            finished.push_back(std::move(it->second));
            it = c.transfers.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks run last, so they may start new requests or shut the client down.
    RunHttpCallbacks(finished);
}

std::size_t Http::ActiveCount() {
    // An answer that Pump has not handed over yet still counts as active; a cancelled request does
    // not, even while it is in the map.
    std::size_t n = 0;
    for (const auto& [id, t] : C().transfers) n += !t->handle->IsDone();
    return n;
}

void Http::Shutdown() {
    Client& c = C();
    for (auto& [id, t] : c.transfers) {
        jj_http_abort(id);
        // Handles still held by callers must not stay InProgress for ever, as nothing will finish
        // them after this.
        HttpAccess::R(*t->handle).result = HttpResult::Cancelled;
    }
    c.transfers.clear();
}

}  // namespace engine

extern "C" void jj_http_done(int id, int kind, int status, char* body, int length, const char* contentType,
                             const char* url) {
    using namespace engine;
    // Built with its length because a body may contain zero bytes.
    std::string bytes = body ? std::string(body, static_cast<std::size_t>(length)) : std::string();
    // Freed before the early returns below, so an answer nobody waits for does not leak.
    std::free(body);
    Client& c = C();
    const auto it = c.transfers.find(id);
    if (it == c.transfers.end() || it->second->answered) return;  // cancelled or shut down meanwhile
    Transfer& t = *it->second;
    if (t.handle->Response().result == HttpResult::Cancelled) return;
    HttpResponse r = t.handle->Response();
    r.status = status;
    r.contentType = contentType ? contentType : "";
    if (url && *url) r.url = url;
    // What went wrong in transit is judged before the status: a 404 whose body passes the cap is a
    // DataProcessingError. An ordinary 404 ends as a ProtocolError before the file branch, so an
    // error page is never written to the download's file.
    if (kind == 1) {
        r.result = HttpResult::ConnectionError;
        r.error = bytes.empty() ? "no answer" : bytes;
    } else if (kind == 2) {
        r.result = HttpResult::DataProcessingError;
        r.error = "body larger than " + std::to_string(t.cap) + " bytes";
    } else if (status >= 400) {
        r.result = HttpResult::ProtocolError;
        r.error = "HTTP " + std::to_string(status);
    } else if (!t.file.empty()) {
        r.error = WriteDownload(t, bytes);
        r.result = r.error.empty() ? HttpResult::Success : HttpResult::DataProcessingError;
    } else {
        r.result = HttpResult::Success;
        r.body = std::move(bytes);
    }
    t.outcome = std::move(r);
    t.answered = true;
}
#endif
