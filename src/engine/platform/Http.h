#pragma once
// HTTP client on libcurl's multi interface. Starting a request returns at once; Http::Pump(),
// called once a frame on the main thread, moves every transfer on without waiting and runs the
// callbacks of the finished ones there. Only http: and https: addresses are fetched (redirects
// too), TLS certificates and host names are verified, redirects are limited and bodies held in
// memory are capped.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpResult {
    InProgress,
    Success,
    ConnectionError,      // no answer: refused, unresolved, timed out, TLS failure, too many redirects
    ProtocolError,        // the server answered with a status of 400 or above
    DataProcessingError,  // the answer could not be kept: body over the cap, file not writable
    Cancelled,
};

struct HttpOptions {
    double timeoutSeconds = 30;         // the whole request; 0 waits for ever
    double connectTimeoutSeconds = 10;
    std::size_t maxBodyBytes = 16u << 20;  // bodies held in memory or written to a file, after decompression
    // For downloads: the folder the file was checked to lie in. The file is then opened from that
    // folder down without following any link, so a link planted after the check cannot redirect it.
    std::filesystem::path confineTo;
    int maxRedirects = 5;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpResponse {
    HttpResult result = HttpResult::InProgress;
    long status = 0;          // HTTP status of the last answer; 0 when none came
    std::string error;        // empty on success
    std::string body;         // empty for downloads to a file
    std::string contentType;
    std::string url;          // the address finally fetched, after redirects
    bool Ok() const { return result == HttpResult::Success; }
};

// One multipart form section: a plain field, or a file part when fileName is set.
struct HttpFormSection {
    std::string name;
    std::string data;
    std::string fileName;
    std::string contentType;
};

class HttpRequest {
public:
    std::uint64_t Id() const { return id_; }
    bool IsDone() const { return response_.result != HttpResult::InProgress; }
    const HttpResponse& Response() const { return response_; }
    // Stops the transfer; its callback will not run.
    void Cancel();

private:
    friend struct HttpAccess;
    std::uint64_t id_ = 0;
    HttpResponse response_;
};

using HttpHandle = std::shared_ptr<HttpRequest>;
using HttpCallback = std::function<void(const HttpResponse&)>;

class Http {
public:
    static HttpHandle Get(std::string url, HttpCallback done = {}, HttpOptions options = {});
    // GET with the body written to file (through file + ".part", renamed on success, so a failed
    // download never replaces what was there). Neither name is followed if it is a link.
    static HttpHandle Download(std::string url, std::filesystem::path file, HttpCallback done = {},
                               HttpOptions options = {});
    static HttpHandle PostForm(std::string url, std::vector<HttpFormSection> sections, HttpCallback done = {},
                               HttpOptions options = {});
    // PUT of raw bytes; no Content-Type header when contentType is empty.
    static HttpHandle Put(std::string url, std::string bytes, std::string contentType, HttpCallback done = {},
                          HttpOptions options = {});

    // The per-frame drive: never waits for the network.
    static void Pump();
    static std::size_t ActiveCount();
    // Drops every transfer without running callbacks (at exit, or between tests).
    static void Shutdown();
};

}  // namespace engine
