/*
 * Runs web requests as routines on a host component and checks what goes in and comes out. Await
 * ties the transfer's life to the routine through a guard, and Refuse sends a made-up failure
 * through the same callback runner, so callers handle both alike. The address and path checks work
 * before a transfer, the picture and sound decoders on the received bytes. Pictures are measured
 * from their header before the full decoder sees them.
 */
#include "platform/WebContent.h"

#include <cstdint>
#include <exception>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/Texture.h"

namespace fs = std::filesystem;

namespace {

// Owned by the routine's frame: whenever the frame goes (host destroyed, routine refused or
// stopped) before the answer, the transfer goes with it.
class RequestGuard {
public:
    explicit RequestGuard(engine::HttpHandle h) : handle_(std::move(h)) {}
    // Needed because a coroutine moves its parameters into its frame. The guard left behind is
    // destroyed as well, hence the handle test in the destructor.
    RequestGuard(RequestGuard&& o) noexcept : handle_(std::move(o.handle_)) {}
    RequestGuard(const RequestGuard&) = delete;
    RequestGuard& operator=(const RequestGuard&) = delete;
    RequestGuard& operator=(RequestGuard&&) = delete;
    ~RequestGuard() {
        if (handle_ && !handle_->IsDone()) handle_->Cancel();
    }
    const engine::HttpHandle& handle() const { return handle_; }

private:
    engine::HttpHandle handle_;
};

// An exception derived from std::exception is logged here and does not travel on into the routine
// that called.
void RunFinish(const WebContent::Finish& finish, const engine::HttpResponse& response) {
    if (!finish) return;
    try {
        finish(response);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Web request: callback failed: ") + e.what());
    }
}

// The guard is taken by value so that it lives in the routine's frame; held by reference, it would
// be gone after the first suspension.
engine::Routine AwaitRequest(RequestGuard guard, WebContent::Finish finish) {
    const engine::HttpHandle& h = guard.handle();
    // A plain pointer: g++ 12 mishandles the lifetime of non-trivial captures in a co_await
    // operand, and the guard keeps the request alive for as long as the routine waits.
    const engine::HttpRequest* request = h.get();
    co_await engine::Until([request] { return request->IsDone(); });
    // A request cancelled by someone else has no answer to give.
    if (h->Response().result == engine::HttpResult::Cancelled) co_return;
    RunFinish(finish, h->Response());
}

engine::Routine AnswerRefused(engine::HttpResponse response, WebContent::Finish finish) {
    // Waiting a frame means the callback does not run inside the caller's own request call, just
    // as with a real transfer.
    co_await engine::NextFrame();
    RunFinish(finish, response);
}

// Reads four bytes, highest first: 00 00 02 80 gives 640. Each goes through uint8_t because a
// signed char such as 0xff would spread its sign over the upper bits. Callers check the length
// beforehand.
std::uint32_t Be32(std::string_view b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}
std::uint32_t Be16(std::string_view b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 8) | std::uint32_t(std::uint8_t(b[at + 1]));
}

bool IsPng(std::string_view b) { return b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8); }
bool IsJpeg(std::string_view b) { return b.size() >= 3 && b.substr(0, 3) == "\xff\xd8\xff"; }

// Width and height from the header, before any pixels are allocated.
bool PngSize(std::string_view b, std::uint32_t* w, std::uint32_t* h) {
    // The 24 bytes are the 8-byte signature, the chunk's length and type at 4 each, then width and
    // height at 4 each. The size test comes first because substr throws when it starts past the
    // end.
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") return false;
    *w = Be32(b, 16);
    *h = Be32(b, 20);
    return true;
}

// Walks the segments from just after the two-byte start marker until a frame header gives the
// size. Running out of bytes or meeting a malformed segment returns false.
bool JpegSize(std::string_view b, std::uint32_t* w, std::uint32_t* h) {
    std::size_t i = 2;
    while (i + 4 <= b.size()) {
        if (std::uint8_t(b[i]) != 0xff) return false;
        const std::uint8_t marker = std::uint8_t(b[i + 1]);
        if (marker == 0xff) {  // fill byte
            // Moves a single byte, since the second 0xff may itself begin the real marker.
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {  // no length
            i += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) return false;  // image data before any frame header
        const std::uint32_t length = Be16(b, i + 2);
        // The length field counts its own two bytes, so a smaller value cannot be valid.
        if (length < 2) return false;
        // 0xc4, 0xc8 and 0xcc lie within the frame header range but are not frame headers, so no
        // size may be read from them.
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // Marker, length, precision, height and width take 2 + 2 + 1 + 2 + 2 = 9 bytes; height
            // comes before width.
            if (i + 9 > b.size() || length < 7) return false;
            *h = Be16(b, i + 5);
            *w = Be16(b, i + 7);
            return true;
        }
        // The length leaves out the two marker bytes: a segment at 2 with length 16 puts the next
        // one at 20.
        i += 2 + length;
    }
    return false;
}

}  // namespace

// The request is wrapped before the routine starts, so a host that refuses the routine still gets
// the transfer cancelled.
void WebContent::Await(engine::Component& host, engine::HttpHandle request, Finish finish) {
    host.StartRoutine(AwaitRequest(RequestGuard(std::move(request)), std::move(finish)));
}

void WebContent::Refuse(engine::Component& host, std::string url, engine::HttpResult result, std::string error,
                        Finish finish) {
    engine::HttpResponse r;
    r.result = result;
    r.url = std::move(url);
    r.error = std::move(error);
    host.StartRoutine(AnswerRefused(std::move(r), std::move(finish)));
}

bool WebContent::IsWebAddress(std::string_view url) { return engine::Application::IsOpenableUrl(url); }

std::string WebContent::LogAddress(std::string_view url) {
    std::string_view cut = url.substr(0, url.find_first_of("?#"));
    std::string out;
    // Credentials in the authority part are dropped too.
    const std::size_t scheme = cut.find("://");
    if (scheme != std::string_view::npos) {
        const std::size_t start = scheme + 3;
        const std::size_t end = cut.find('/', start);
        const std::string_view authority = cut.substr(start, end == std::string_view::npos ? end : end - start);
        // Searches from the right so that a user part containing '@' goes completely: "a@b@h"
        // leaves "h".
        const std::size_t at = authority.rfind('@');
        if (at != std::string_view::npos) {
            out.append(cut.substr(0, start));
            out.append(authority.substr(at + 1));
            if (end != std::string_view::npos) out.append(cut.substr(end));
            // Emptying cut marks out as already built; otherwise the assignment below would put
            // the credentials back.
            cut = {};
        }
    }
    if (!cut.empty()) out.assign(cut);
    if (out.size() > 200) out = out.substr(0, 200) + "...";
    // Control characters are replaced so that an address cannot break the log line.
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return out;
}

// Resolves both the folder and the requested path, then judges the relative path between them.
// With the folder /data/dl, "a/b.png" gives "a/b.png" and is accepted, while "../x" gives "../x"
// and is refused. The file itself need not exist yet.
std::optional<fs::path> WebContent::ResolveDownloadPath(const fs::path& root, std::string_view requested,
                                                         std::string* why) {
    auto refuse = [why](std::string reason) -> std::optional<fs::path> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (requested.empty()) return refuse("no file name given");
    for (char c : requested) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return refuse("control character in the file name");
    }
    if (root.empty()) return refuse("no download folder");
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::absolute(root, ec), ec);
    if (ec) return refuse("download folder unusable: " + ec.message());
    const fs::path asked(requested);
    if (!asked.has_filename()) return refuse("not a file name");
    // Resolves the existing part through its links, so a link out of the folder counts as outside.
    const fs::path target = fs::weakly_canonical(asked.is_absolute() ? asked : base / asked, ec);
    if (ec) return refuse("path unusable: " + ec.message());
    const fs::path rel = target.lexically_relative(base);
    // The empty test must come before reading the first element. Comparing whole elements refuses
    // a sibling such as /data/dl2, which a text prefix test would accept, yet allows a file named
    // "..a". "." is the folder itself.
    if (rel.empty() || rel == "." || *rel.begin() == "..") return refuse("outside the download folder");
    fs::path part = target;
    part += ".part";
    // A link whose destination does not exist stays unresolved above, so target can still be a
    // link; the ".part" name beside it has not been resolved at all.
    if (fs::is_symlink(target, ec) || fs::is_symlink(part, ec)) return refuse("a link stands at the path");
    if (fs::is_directory(target, ec)) return refuse("a folder stands at the path");
    return target;
}

// The format is judged by the leading bytes; name serves only the log and the texture.
std::shared_ptr<engine::Texture> WebContent::DecodePicture(std::string_view bytes, std::string name) {
    std::uint32_t w = 0, h = 0;
    bool sized = false;
    if (IsPng(bytes)) {
        sized = PngSize(bytes, &w, &h);
    } else if (IsJpeg(bytes)) {
        sized = JpegSize(bytes, &w, &h);
    } else {
        engine::Log::Warning("Web request: " + name + " is not a PNG or JPEG picture");
        return nullptr;
    }
    if (!sized || w == 0 || h == 0) {
        engine::Log::Warning("Web request: " + name + " has a damaged picture header");
        return nullptr;
    }
    // The product is formed in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the
    // limit.
    if (w > kMaxPictureSide || h > kMaxPictureSide || std::uint64_t(w) * h > kMaxPicturePixels) {
        engine::Log::Warning("Web request: " + name + " is too large a picture (" + std::to_string(w) + "x" +
                             std::to_string(h) + ")");
        return nullptr;
    }
    auto texture = engine::Texture::FromMemory(bytes.data(), bytes.size(), name);
    // The limits were checked against the header, so a picture that decodes to other dimensions is
    // dropped.
    if (texture && (std::uint32_t(texture->width()) != w || std::uint32_t(texture->height()) != h)) {
        engine::Log::Warning("Web request: " + name + " decoded to another size than its header says");
        return nullptr;
    }
    return texture;
}

std::shared_ptr<engine::AudioClip> WebContent::DecodeSound(std::string_view bytes, std::string name, AudioType type) {
    // The size test guards substr(8, 4), which throws on fewer than 8 bytes. Bytes 4 to 7 hold the
    // RIFF size and are not compared.
    const bool wav = bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE";
    const bool ogg = bytes.substr(0, 4) == "OggS";
    // Unknown is not refused here, whatever the bytes are, and leaves the decision to the clip.
    if ((type == AudioType::Wav && !wav) || (type == AudioType::Ogg && !ogg)) {
        engine::Log::Warning("Web request: " + name + " is not a " + (type == AudioType::Wav ? "WAV" : "OGG") +
                             " sound");
        return nullptr;
    }
    // The clip's own probe checks the format in full and logs what it refuses.
    return engine::AudioClip::FromMemory(std::move(name), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}
