// libFuzzer target for the sprite atlas description (preset "fuzz").
// Input: any text as the description of an atlas whose image "a.png" (16 x 16) is written to a
// scratch folder at start. Besides not crashing, it checks that every sprite loaded lies inside
// its image and has a positive size, and that names are unique.
#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

namespace {
std::string gFolder;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    gFolder = (std::filesystem::temp_directory_path() / ("jj-atlas-fuzz-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(gFolder);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    IMG_SavePNG(s, (gFolder + "/a.png").c_str());
    SDL_FreeSurface(s);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto atlas = engine::SpriteAtlas::Parse(text, gFolder, "fuzz");
    if (!atlas) return 0;
    Check(atlas->texture() != nullptr, "a parsed atlas has its image");
    std::set<std::string> names;
    for (const auto& sprite : atlas->sprites()) {
        Check(names.insert(sprite->name()).second, "sprite names are unique");
        const auto r = sprite->rect();
        Check(r.width > 0 && r.height > 0, "sprites have a size");
        Check(r.x >= 0 && r.y >= 0 && r.x + r.width <= 16.0001f && r.y + r.height <= 16.0001f,
              "sprites lie inside the image");
        Check(atlas->GetSprite(sprite->name()) == sprite, "a sprite is found by its name");
    }
    return 0;
}
