/*
 * Reads and writes a simple binary container of named assets and serves its contents by name.
 * FromMemory checks the header and entries through a bounds-checked Reader and copies them into a
 * map, giving up on the whole bundle at the first fault. Build writes the same layout under the
 * same name rule. The Load methods look an asset up in that map and return its bytes, a text copy
 * or a decoded object.
 */
#include "platform/AssetBundle.h"

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "platform/WebContent.h"

namespace {

constexpr std::string_view kMagic = "JJBUNDLE";

// Writes the lowest byte first whatever the machine's own byte order: 300 (0x12C) becomes 2C 01 00
// 00. Reader::U32 must mirror this.
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Reads forward through the file; every read is checked against what is left.
struct Reader {
    std::string_view data;
    std::size_t at = 0;
    bool U32(std::uint32_t* v) {
        // Since at never passes the size, the subtraction cannot wrap; comparing at + n with the
        // size instead could overflow for a huge n.
        if (data.size() - at < 4) return false;
        *v = 0;
        // The step through uint8_t keeps a byte of 0x80 or more from being sign-extended into the
        // higher bits.
        for (int i = 0; i < 4; ++i) *v |= std::uint32_t(std::uint8_t(data[at + i])) << (8 * i);
        at += 4;
        return true;
    }
    bool Bytes(std::size_t n, std::string_view* out) {
        if (data.size() - at < n) return false;
        *out = data.substr(at, n);
        at += n;
        return true;
    }
};

// Shared by reading and writing, so Build cannot produce a name that FromMemory would refuse.
bool IsGoodName(std::string_view name) {
    return !name.empty() && name.size() <= AssetBundle::kMaxNameLength && engine::Resources::IsSafeRelative(name) &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::FromMemory(std::string_view bytes, std::string name) {
    // The lambda keeps its own copy of the name, because name is moved into the bundle before the
    // entries are read and later failures still have to log it.
    auto fail = [label = name](const std::string& why) -> std::shared_ptr<AssetBundle> {
        engine::Log::Warning("AssetBundle: " + label + " is not a usable bundle: " + why);
        return nullptr;
    };
    Reader r{bytes};
    std::string_view magic;
    std::uint32_t version = 0, count = 0;
    if (!r.Bytes(kMagic.size(), &magic) || magic != kMagic) return fail("no bundle header");
    if (!r.U32(&version) || !r.U32(&count)) return fail("header cut short");
    if (version != kVersion) return fail("version " + std::to_string(version));
    // Each entry takes at least 9 bytes, so a count beyond that cannot be true.
    if (count > (bytes.size() - r.at) / 9) return fail("entry count " + std::to_string(count));
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->name_ = std::move(name);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t nameLength = 0, dataLength = 0;
        std::string_view assetName, data;
        if (!r.U32(&nameLength) || nameLength > kMaxNameLength || !r.Bytes(nameLength, &assetName) ||
            !r.U32(&dataLength) || !r.Bytes(dataLength, &data)) {
            return fail("entry " + std::to_string(i) + " cut short");
        }
        if (!IsGoodName(assetName)) return fail("entry " + std::to_string(i) + " has a refused name");
        // The strings are copied out of the input, so the caller may free bytes afterwards. A
        // repeated name makes emplace report false and fails the bundle instead of silently
        // keeping one of the two.
        if (!bundle->assets_.emplace(std::string(assetName), std::string(data)).second) {
            return fail("entry name repeated: " + std::string(assetName));
        }
    }
    if (r.at != bytes.size()) return fail("bytes after the last entry");
    return bundle;
}

std::optional<std::string> AssetBundle::Build(const std::vector<std::pair<std::string, std::string>>& assets) {
    // The keys are views into assets, which outlives this map.
    std::map<std::string_view, bool> seen;
    std::string out(kMagic);
    Put32(out, kVersion);
    Put32(out, static_cast<std::uint32_t>(assets.size()));
    for (const auto& [assetName, data] : assets) {
        if (!IsGoodName(assetName) || !seen.emplace(assetName, true).second || data.size() > UINT32_MAX) {
            engine::Log::Warning("AssetBundle: cannot pack asset \"" + assetName + "\"");
            return std::nullopt;
        }
        Put32(out, static_cast<std::uint32_t>(assetName.size()));
        out += assetName;
        Put32(out, static_cast<std::uint32_t>(data.size()));
        out += data;
    }
    return out;
}

// The names come in the map's sorted order, not in the order of the file.
std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    names.reserve(assets_.size());
    for (const auto& [n, data] : assets_) names.push_back(n);
    return names;
}

bool AssetBundle::Contains(std::string_view assetName) const { return assets_.find(assetName) != assets_.end(); }

// The pointer refers to the bundle's own storage, so it must not be used after the bundle is gone.
// Absence is not logged here; the typed loaders do that.
const std::string* AssetBundle::LoadBytes(std::string_view assetName) const {
    auto it = assets_.find(assetName);
    return it == assets_.end() ? nullptr : &it->second;
}

std::optional<std::string> AssetBundle::LoadText(std::string_view assetName) const {
    if (const std::string* b = LoadBytes(assetName)) return *b;
    engine::Log::Warning("AssetBundle: " + name_ + " has no asset " + std::string(assetName));
    return std::nullopt;
}

std::shared_ptr<engine::Texture> AssetBundle::LoadTexture(std::string_view assetName) const {
    const std::string* b = LoadBytes(assetName);
    if (!b) {
        engine::Log::Warning("AssetBundle: " + name_ + " has no asset " + std::string(assetName));
        return nullptr;
    }
    return WebContent::DecodePicture(*b, std::string(assetName));
}

std::shared_ptr<engine::AudioClip> AssetBundle::LoadAudioClip(std::string_view assetName) const {
    const std::string* b = LoadBytes(assetName);
    if (!b) {
        engine::Log::Warning("AssetBundle: " + name_ + " has no asset " + std::string(assetName));
        return nullptr;
    }
    return WebContent::DecodeSound(*b, std::string(assetName), AudioType::Unknown);
}
