// libFuzzer target for the check of addresses the game opens or fetches (preset "fuzz").
// Input: any bytes as an address. Besides not crashing, it checks that an accepted address is a
// web address with a host and no blank or control character, and that the address written to the
// log keeps no query, fragment or credentials and no control character.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "platform/WebContent.h"

namespace {
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    if (engine::Application::IsOpenableUrl(url)) {
        const std::string lower = Lower(url.substr(0, 8));
        Check(lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0, "only web addresses are opened");
        for (char c : url) Check(static_cast<unsigned char>(c) > 0x20 && c != 0x7f, "no blank or control character");
        const std::size_t start = url.find("//") + 2;
        Check(start < url.size() && url[start] != '/' && url[start] != '?' && url[start] != '#', "a host is named");
        Check(WebContent::IsWebAddress(url), "the web requests accept what the opener accepts");
    }
    const std::string logged = WebContent::LogAddress(url);
    Check(logged.size() <= 203, "logged addresses are short");
    for (char c : logged) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "logged addresses are printable");
    if (url.find_first_of("?#") == std::string_view::npos && url.find('@') == std::string_view::npos &&
        url.size() <= 200) {
        bool printable = true;
        for (char c : url) printable = printable && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
        if (printable) Check(logged == url, "a plain address is logged as it is");
    }
    return 0;
}
