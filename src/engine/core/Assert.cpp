/*
 * Keeps the process-wide assertion handler in one atomic pointer, which each failed check loads
 * and calls.
 */
#include "engine/core/Assert.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

void LogAndAbort(const AssertFailure& f) {
    Log::Error("Assertion failed: " + std::string(f.condition) + " (" + std::string(f.message) + ") at " +
               std::string(f.file) + ":" + std::to_string(f.line));
    std::abort();
}

std::atomic<AssertHandler> gHandler{&LogAndAbort};

}  // namespace

// Passing nullptr restores the default, so the stored pointer is never null and AssertFailed can
// call it unchecked.
AssertHandler SetAssertHandler(AssertHandler handler) { return gHandler.exchange(handler ? handler : &LogAndAbort); }

// Returns to the caller if the installed handler returns.
void detail::AssertFailed(const char* condition, const char* message, const char* file, int line) {
    gHandler.load()(AssertFailure{condition, message, file, line});
}

}  // namespace engine
