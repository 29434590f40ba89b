#pragma once
// JJ_ASSERT(condition, message): a check of something the code itself guarantees (a handle
// dereferenced only when set, a registry entry present, a slot holding its own object). It is
// active in debug and sanitizer builds and compiled out in release (NDEBUG), where the code
// after it keeps its safe fallback. Bad input is not asserted: it is logged and handled.
#include <string_view>

#ifndef JJ_ASSERTS
#ifdef NDEBUG
#define JJ_ASSERTS 0
#else
#define JJ_ASSERTS 1
#endif
#endif

namespace engine {

struct AssertFailure {
    std::string_view condition;
    std::string_view message;
    std::string_view file;
    int line = 0;
};

// Called when an assertion fails. The default logs the failure as an error and aborts; tests
// install one that records or throws. Returns the previous handler.
using AssertHandler = void (*)(const AssertFailure&);
AssertHandler SetAssertHandler(AssertHandler handler);

namespace detail {
void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace detail

}  // namespace engine

#if JJ_ASSERTS
#define JJ_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#else
// Not evaluated, still compiled: the condition keeps naming real things.
#define JJ_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
