/*
 * Settles a cancelled request unless it is already done, and runs completion callbacks so that a
 * thrown std::exception ends in the log, not in the frame loop.
 */
#include "engine/platform/HttpShared.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void HttpRequest::Cancel() {
    if (IsDone()) return;
    response_.result = HttpResult::Cancelled;
    response_.error = "cancelled";
}

void RunHttpCallback(const HttpCallback& done, HttpRequest& request) {
    if (!done) return;
    try {
        done(HttpAccess::R(request));
    } catch (const std::exception& e) {
        Log::Error(std::string("Http: request callback failed: ") + e.what());
    }
}

}  // namespace engine
