// libFuzzer target for what the web requests parse from an answer (preset "fuzz"): picture
// headers before decoding, sounds, and asset bundles. Input: byte 0 picks the parser, the rest is
// the body. Besides not crashing, it checks that a decoded picture stays within the size limits
// and that a bundle read back holds names that stay inside it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "platform/AssetBundle.h"
#include "platform/WebContent.h"

namespace {
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0: {
            if (const auto texture = WebContent::DecodePicture(body, "fuzz")) {
                Check(engine::Texture::WithinLimits(static_cast<std::uint64_t>(texture->width()),
                                                    static_cast<std::uint64_t>(texture->height())),
                      "decoded pictures stay within the limits");
            }
            break;
        }
        case 1: {
            (void)WebContent::DecodeSound(body, "fuzz", static_cast<AudioType>(size % 3));
            break;
        }
        default: {
            const auto bundle = AssetBundle::FromMemory(body, "fuzz");
            if (!bundle) break;
            for (const std::string& name : bundle->GetAllAssetNames()) {
                Check(!name.empty() && name.front() != '/', "bundle names are relative");
                for (std::size_t at = 0; at <= name.size();) {
                    const std::size_t end = std::min(name.find('/', at), name.size());
                    Check(name.substr(at, end - at) != "..", "bundle names stay inside the bundle");
                    at = end + 1;
                }
                Check(bundle->LoadBytes(name) != nullptr, "every listed asset has bytes");
            }
            break;
        }
    }
    return 0;
}
