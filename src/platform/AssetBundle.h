#pragma once
// A bundle of named assets in one downloadable file: texts, pictures and sounds under resource
// style names ("ui/banner.png"). The file is "JJBUNDLE", a version (1) and an entry count as
// 32-bit little-endian numbers, then each entry as name length, name, data length, data.
// Names are relative paths that stay inside the bundle (no "..", no absolute paths) and unique.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class AudioClip;
class Texture;
}  // namespace engine

class AssetBundle {
public:
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::size_t kMaxNameLength = 1024;

    // Reads a bundle file; nullptr and a log line when it is damaged or breaks the rules above.
    static std::shared_ptr<AssetBundle> FromMemory(std::string_view bytes, std::string name);
    // Writes a bundle file (packing tools, tests); nullopt and a log line for a bad or repeated name.
    static std::optional<std::string> Build(const std::vector<std::pair<std::string, std::string>>& assets);

    const std::string& name() const { return name_; }
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view assetName) const;
    // The raw bytes of an asset; nullptr when the bundle has none of that name.
    const std::string* LoadBytes(std::string_view assetName) const;
    std::optional<std::string> LoadText(std::string_view assetName) const;
    // Decoded like downloaded pictures and sounds (PNG or JPEG; WAV or OGG); nullptr and a log line
    // when absent or undecodable.
    std::shared_ptr<engine::Texture> LoadTexture(std::string_view assetName) const;
    std::shared_ptr<engine::AudioClip> LoadAudioClip(std::string_view assetName) const;

private:
    AssetBundle() = default;
    std::string name_;
    std::map<std::string, std::string, std::less<>> assets_;
};
