// Build-time atlas packer: sprite PNGs (rasterised from assets/art/src/<Atlas>/*.svg) into one
// <Atlas>.png and its <Atlas>.atlas.json, the description the renderer's SpriteAtlas reads.
//
//   juicejar-atlas --name Fruits --settings <dir>/atlas.json --meta-dir <dir> --out <outDir> a.png b.png...
//
// Sprite name = PNG file name without extension. An optional <meta-dir>/<name>.meta.json gives
// "pivot" [x, y] (normalised from the bottom-left), "border" [l, b, r, t] (9-slice pixels) and
// "pixelsPerUnit" (a sprite drawn at another scale than the atlas's, e.g. a half-size background).
// The sprites are packed into the smallest power-of-two square or oblong, and the image is cut to
// what they cover (with their extruded edges): the driver holds every texel of it while the
// atlas is in use, and every renderer takes textures of any size.
// Any problem is reported and the tool exits non-zero without touching existing outputs.
//
//   juicejar-atlas --repalette --master <Atlas>.png --quantised <q>.png --ring-colours K --output <f>.png
//
// writes the shipped 8-bit palette image: the quantiser's colours with the master's edge colours
// kept in K transparent entries (atlas/Palette.h).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "atlas/AtlasPacker.h"
#include "atlas/Palette.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// The name ties a sprite to its meta file and its entry in the JSON. The optional fields stay
// unset unless the meta file gives them.
struct Sprite {
    std::string name;
    atlas::Image image;
    double pivot[2] = {0.5, 0.5};
    std::optional<std::array<int, 4>> border;
    std::optional<double> pixelsPerUnit;
};

// These defaults hold for keys absent from the settings file, and for all three when no file is
// named.
struct Settings {
    double pixelsPerUnit = 100;
    int maxSize = 2048;
    int padding = 2;
};

// Ends the process at once, so code after a failed check can rely on the check having passed.
// Since std::exit doesn't unwind the stack, destructors of local objects don't run.
[[noreturn]] void Fail(const std::string& message) {
    std::cerr << "juicejar-atlas: " << message << "\n";
    std::exit(1);
}

// An empty result always comes with a message in error. A document that parses but isn't an object
// leaves error empty, which is how the callers tell the two cases apart. The stream is read whole
// before parsing.
std::optional<ordered_json> ReadJson(const fs::path& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return ordered_json::parse(text.str());
    } catch (const std::exception& e) {
        error = path.string() + ": " + e.what();
        return std::nullopt;
    }
}

Settings ReadSettings(const fs::path& path) {
    Settings s;
    std::string error;
    auto doc = ReadJson(path, error);
    if (!doc || !doc->is_object()) Fail(error.empty() ? path.string() + ": not a JSON object" : error);
    if (doc->contains("pixelsPerUnit")) {
        const auto& v = (*doc)["pixelsPerUnit"];
        // Written as a negated comparison so that NaN fails as well; isfinite then rejects
        // infinity. The type test must come first because get throws on a value that isn't a
        // number.
        if (!v.is_number() || !(v.get<double>() > 0) || !std::isfinite(v.get<double>()))
            Fail(path.string() + ": pixelsPerUnit must be a positive number");
        s.pixelsPerUnit = v.get<double>();
    }
    if (doc->contains("maxSize")) {
        const auto& v = (*doc)["maxSize"];
        // Only JSON integers pass, so 2048.0 is refused. The lower limit matches the smallest side
        // Pack tries.
        if (!v.is_number_integer() || v.get<int>() < 16 || v.get<int>() > 8192)
            Fail(path.string() + ": maxSize must be an integer in 16..8192");
        s.maxSize = v.get<int>();
    }
    if (doc->contains("padding")) {
        const auto& v = (*doc)["padding"];
        if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 16)
            Fail(path.string() + ": padding must be an integer in 0..16");
        s.padding = v.get<int>();
    }
    return s;
}

// The sprite's image must be loaded already, because the border is checked against its size. Keys
// that are absent leave the sprite's values as they were.
void ReadMeta(const fs::path& path, Sprite& sprite) {
    std::string error;
    auto doc = ReadJson(path, error);
    if (!doc || !doc->is_object()) Fail(error.empty() ? path.string() + ": not a JSON object" : error);
    if (doc->contains("pivot")) {
        const auto& p = (*doc)["pivot"];
        // Only the shape and finiteness are checked; a pivot outside 0..1 is accepted and puts the
        // point outside the sprite.
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
            !std::isfinite(p[0].get<double>()) || !std::isfinite(p[1].get<double>()))
            Fail(path.string() + ": pivot must be [x, y] numbers");
        sprite.pivot[0] = p[0].get<double>();
        sprite.pivot[1] = p[1].get<double>();
    }
    if (doc->contains("pixelsPerUnit")) {
        const auto& v = (*doc)["pixelsPerUnit"];
        if (!v.is_number() || !(v.get<double>() > 0) || !std::isfinite(v.get<double>()))
            Fail(path.string() + ": pixelsPerUnit must be a positive number");
        sprite.pixelsPerUnit = v.get<double>();
    }
    if (doc->contains("border")) {
        const auto& b = (*doc)["border"];
        if (!b.is_array() || b.size() != 4) Fail(path.string() + ": border must be [l, b, r, t]");
        std::array<int, 4> v{};
        for (int i = 0; i < 4; ++i) {
            if (!b[i].is_number_integer() || b[i].get<int>() < 0)
                Fail(path.string() + ": border values must be non-negative integers");
            v[i] = b[i].get<int>();
        }
        // Opposite borders may meet but not overlap: on a sprite 10 pixels wide, 4 and 6 pass
        // while 4 and 7 fail.
        if (v[0] + v[2] > sprite.image.width || v[1] + v[3] > sprite.image.height)
            Fail(path.string() + ": border is larger than the sprite");
        sprite.border = v;
    }
}

atlas::Image LoadPng(const fs::path& path) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) Fail("cannot load " + path.string() + ": " + IMG_GetError());
    // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which is the layout
    // atlas::Image expects. Palette and RGB files are brought to the same form here.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is checked, as the converted surface is separate and the source is
    // no longer needed either way.
    SDL_FreeSurface(loaded);
    if (!rgba) Fail("cannot convert " + path.string() + ": " + SDL_GetError());
    atlas::Image img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4, while Image has no
    // gap between rows.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(img.At(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(img.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

void SavePng(atlas::Image& img, const fs::path& path) {
    // The surface borrows img's pixels instead of copying them, so img must outlive it. Freeing
    // the surface leaves the buffer with the vector, which is why no copy back is needed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), img.width, img.height, 32,
                                                        img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) Fail(std::string("cannot make the atlas surface: ") + SDL_GetError());
    const int rc = IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
    if (rc != 0) Fail("cannot write " + path.string() + ": " + IMG_GetError());
}

// Written beside the target and renamed over it, so a failed run never leaves half a file that
// the build would take as up to date.
void Publish(const fs::path& tmp, const fs::path& target) {
    // The error_code form reports failure without throwing, so it ends in Fail like the other
    // errors.
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) Fail("cannot replace " + target.string() + ": " + ec.message());
}

// Loads both images, lets atlas::Repalette merge them and writes the encoded result through a
// temporary file. All the work that can fail on the input is done before the output path is
// touched.
int Repalette(const fs::path& masterPath, const fs::path& quantisedPath, int ringColours, const fs::path& output) {
    if (masterPath.empty() || quantisedPath.empty() || output.empty())
        Fail("usage: juicejar-atlas --repalette --master F --quantised F [--ring-colours K] --output F");
    const atlas::Image master = LoadPng(masterPath), quantised = LoadPng(quantisedPath);
    std::string error;
    const atlas::IndexedImage img = atlas::Repalette(master, quantised, ringColours, error);
    // An empty palette is the failure signal; the reason is in error.
    if (img.palette.empty()) Fail(output.filename().string() + ": " + error);
    const std::vector<std::uint8_t> png = atlas::EncodePalettePng(img);
    if (png.empty()) Fail("cannot compress " + output.string());
    // Placed in the same directory as the output, so the rename stays within one file system.
    const fs::path tmp = output.string() + ".tmp";
    {
        // Binary mode matters on Windows, where text mode would expand each newline byte in the
        // PNG. The enclosing block closes the stream before Publish renames the file.
        std::ofstream out(tmp, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out) Fail("cannot write " + tmp.string());
    }
    Publish(tmp, output);
    std::cout << "palette " << output.filename().string() << ": " << img.palette.size() << " colours, "
              << png.size() << " bytes (" << fs::file_size(masterPath) << " as RGBA)\n";
    return 0;
}

}  // namespace

// Parses the options, then runs one of two modes. Packing loads, checks and bleeds each sprite,
// sorts them, asks Pack for positions, and draws the sheet while building its JSON. From the sort
// onwards, sprites, sizes and packed.rects share the same indices, so none of them may be
// reordered alone.
int main(int argc, char** argv) {
    std::string name;
    fs::path settingsPath, metaDir, outDir;
    std::vector<fs::path> inputs;
    bool repalette = false;
    fs::path masterPath, quantisedPath, output;
    int ringColours = 32;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop doesn't see it again. Whatever
        // follows is taken as the value, even if it starts with two dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Fail(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--name") name = value();
        else if (arg == "--settings") settingsPath = value();
        else if (arg == "--meta-dir") metaDir = value();
        else if (arg == "--out") outDir = value();
        else if (arg == "--repalette") repalette = true;
        else if (arg == "--master") masterPath = value();
        else if (arg == "--quantised") quantisedPath = value();
        else if (arg == "--output") output = value();
        else if (arg == "--ring-colours") {
            const std::string v = value();
            char* end = nullptr;
            const long k = std::strtol(v.c_str(), &end, 10);
            // end must reach the terminator, so "32px" is refused; an empty string would pass that
            // test and is checked separately. The limit of 255 leaves one of the 256 entries for
            // the clear colour.
            if (v.empty() || *end != '\0' || k < 0 || k > 255) Fail("--ring-colours must be an integer in 0..255");
            ringColours = static_cast<int>(k);
        }
        else if (arg.rfind("--", 0) == 0) Fail("unknown option " + arg);
        else inputs.emplace_back(arg);
    }
    // Leaves before the packing checks, so this mode needs no name, output directory or sprites.
    if (repalette) return Repalette(masterPath, quantisedPath, ringColours, output);
    if (name.empty() || outDir.empty()) Fail("usage: juicejar-atlas --name N [--settings F] [--meta-dir D] --out D png...");
    if (inputs.empty()) Fail("atlas " + name + " has no sprites");

    const Settings settings = settingsPath.empty() ? Settings{} : ReadSettings(settingsPath);

    std::vector<Sprite> sprites;
    std::map<std::string, fs::path> seen;
    for (const fs::path& in : inputs) {
        Sprite s;
        s.name = in.stem().string();
        // Only the stem counts, so a/leaf.png and b/leaf.png clash. emplace keeps the first path
        // on a duplicate, which lets the message show both files.
        if (auto [it, fresh] = seen.emplace(s.name, in); !fresh)
            Fail("two sprites named " + s.name + ": " + it->second.string() + " and " + in.string());
        s.image = LoadPng(in);
        // Compares the bare sprite so that the message can name it; padding is counted later, in
        // Pack.
        if (s.image.width > settings.maxSize || s.image.height > settings.maxSize)
            Fail(s.name + " is larger than the atlas limit " + std::to_string(settings.maxSize));
        if (!metaDir.empty()) {
            const fs::path meta = metaDir / (s.name + ".meta.json");
            if (fs::exists(meta)) ReadMeta(meta, s);
        }
        // Runs before packing because the extruded edge copies these pixels, clear ones included.
        // With padding 2 the colour grows 3 pixels out from the visible shape.
        atlas::BleedTransparent(s.image, settings.padding / 2 + 2);
        sprites.push_back(std::move(s));
    }
    // Makes the output independent of the order on the command line. Names are unique by now, so
    // no two sprites compare equal.
    std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.name < b.name; });

    std::vector<atlas::PackRect> sizes;
    for (const Sprite& s : sprites) sizes.push_back({0, 0, s.image.width, s.image.height});
    const atlas::PackResult packed = atlas::Pack(sizes, settings.padding, settings.maxSize);
    if (!packed.ok)
        Fail("atlas " + name + ": " + std::to_string(sprites.size()) + " sprites do not fit in " +
             std::to_string(settings.maxSize) + "x" + std::to_string(settings.maxSize));

    atlas::Image sheet;
    // The same width is used for extrusion below, so the cut keeps each sprite's repeated edge. A
    // rightmost sprite at x = 1, 100 wide, with padding 2 gives a sheet 102 wide even if the
    // packing used 128.
    const int edge = settings.padding / 2;
    for (const atlas::PackRect& r : packed.rects) {
        sheet.width = std::max(sheet.width, std::min(packed.width, r.x + r.w + edge));
        sheet.height = std::max(sheet.height, std::min(packed.height, r.y + r.h + edge));
    }
    // Zero fill leaves the gaps between sprites fully transparent; the size must be final before
    // any sprite is drawn.
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 0);
    ordered_json doc;
    doc["image"] = name + ".png";
    doc["pixelsPerUnit"] = settings.pixelsPerUnit;
    doc["sprites"] = ordered_json::array();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const atlas::PackRect& r = packed.rects[i];
        // Each sprite extends by half the padding, rounded down, so neighbours' extrusions can't
        // overlap: with padding 3 each grows by 1 and a clear pixel remains between them.
        atlas::BlitExtruded(sprites[i].image, sheet, r.x, r.y, settings.padding / 2);
        ordered_json entry;
        entry["name"] = sprites[i].name;
        // The rectangle covers the sprite alone, without its extruded edge, counted from the top
        // left of the sheet.
        entry["rect"] = {r.x, r.y, r.w, r.h};
        entry["pivot"] = {sprites[i].pivot[0], sprites[i].pivot[1]};
        if (sprites[i].border) entry["border"] = *sprites[i].border;
        // Written only when it differs from the sheet's own value, which keeps the common entries
        // short.
        if (sprites[i].pixelsPerUnit && *sprites[i].pixelsPerUnit != settings.pixelsPerUnit)
            entry["pixelsPerUnit"] = *sprites[i].pixelsPerUnit;
        doc["sprites"].push_back(std::move(entry));
    }

    std::error_code ec;
    // A directory that already exists is not an error here.
    fs::create_directories(outDir, ec);
    if (ec) Fail("cannot create " + outDir.string() + ": " + ec.message());
    const fs::path png = outDir / (name + ".png"), json = outDir / (name + ".atlas.json");
    // Both temporary files are written before either is renamed, so a write that ends in Fail
    // leaves the previous pair in place.
    const fs::path pngTmp = outDir / (name + ".png.tmp"), jsonTmp = outDir / (name + ".atlas.json.tmp");
    SavePng(sheet, pngTmp);
    {
        // One sprite a line: small and easy to read in a diff.
        std::ofstream out(jsonTmp);
        // The layout is put together by hand, but each value goes through dump, which quotes and
        // escapes the names.
        out << "{\n \"image\": " << doc["image"].dump() << ",\n \"pixelsPerUnit\": "
            << doc["pixelsPerUnit"].dump() << ",\n \"sprites\": [";
        for (std::size_t i = 0; i < doc["sprites"].size(); ++i)
            out << (i ? ",\n  " : "\n  ") << doc["sprites"][i].dump();
        out << "\n ]\n}\n";
        if (!out) Fail("cannot write " + jsonTmp.string());
    }
    Publish(pngTmp, png);
    Publish(jsonTmp, json);
    std::cout << "atlas " << name << ": " << sprites.size() << " sprites in " << sheet.width << "x"
              << sheet.height << "\n";
    return 0;
}
