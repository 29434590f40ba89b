#pragma once
// What the two HTTP clients behind Http.h share (libcurl's in Http.cpp, the page's fetch() in
// HttpBrowser.cpp): their way into a request, and the handing of finished requests to their
// callbacks at the end of Pump.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/Http.h"

namespace engine {

struct HttpAccess {
    static HttpResponse& R(HttpRequest& r) { return r.response_; }
    static std::uint64_t& Id(HttpRequest& r) { return r.id_; }
};

// Calls done, when set, with the request's response. A callback that throws is logged and the
// frame goes on.
void RunHttpCallback(const HttpCallback& done, HttpRequest& request);

// The last step of Pump, after the client's own bookkeeping, so a callback may start new
// requests or shut the client down. Each transfer holds `done` and `handle`.
template <class Transfer>
void RunHttpCallbacks(const std::vector<std::unique_ptr<Transfer>>& finished) {
    for (const auto& t : finished) RunHttpCallback(t->done, *t->handle);
}

}  // namespace engine
