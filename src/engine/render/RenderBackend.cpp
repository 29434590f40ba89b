/*
 * Turns batches of triangles into pixels through SDL, or into a log and counters when nothing
 * needs to be seen. The SDL side keeps one uploaded copy per texture id and refreshes it on a draw
 * or a prepare when the texture's version has moved on. Each SDL backend enters a shared list when
 * it is created and leaves it when destroyed, so the end of a texture can reach the uploads of all
 * of them. On a software renderer an indexed batch is divided between rectangle blits and triangle
 * filling, in the batch's order, and textured triangles beyond the filler's arithmetic are cut up
 * first. Each frame starts with BeginFrame, which drops the last frame's log or clip.
 */
#include "engine/render/RenderBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/StartTimeline.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The pointers do not own: the two factory functions add a finished backend and its destructor
// takes it out, so every entry can be called. A backend that failed to start never gets in.
std::vector<SdlBackend*>& LiveBackends() {
    static std::vector<SdlBackend*> live;
    return live;
}

// The return after the switch catches a value outside the enum and treats it as ordinary alpha
// blending.
SDL_BlendMode ToSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
        case BlendMode::None: return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

}  // namespace

namespace detail {
// Every live backend is told, since each may hold its own upload under this id. One that never
// drew the texture ignores the call.
void TextureDestroyed(std::uint64_t id) {
    for (SdlBackend* b : LiveBackends()) b->Forget(id);
}
}  // namespace detail

// ---------------------------------------------------------------- recording

void RecordingBackend::BeginFrame() {
    // The number of presents is left alone: it runs over the backend's whole life, while these
    // start again with each frame.
    draws_.clear();
    clears_.clear();
    drawCalls_ = triangles_ = 0;
}

// The rect is not recorded, so clearing a part and clearing the whole target leave the same entry.
void RecordingBackend::Clear(const Color& color, const SDL_Rect*) {
    if (keep_) clears_.push_back(color);
}

void RecordingBackend::SetClip(const SDL_Rect* rect) {
    if (rect) clip_ = *rect;
    else clip_.reset();
}

// Counting comes before the early return, so the totals are the same whether or not draws are
// kept. Six indices count as two triangles; a remainder below three is dropped by the division.
// The vertices are copied, so the caller may reuse its arrays afterwards, but the texture is kept
// only as a pointer.
void RecordingBackend::Draw(const DrawBatch& batch) {
    ++drawCalls_;
    const int n = batch.indices ? batch.indexCount : batch.vertexCount;
    triangles_ += n / 3;
    if (!keep_) return;
    RecordedDraw d{batch.texture, batch.blend, clip_, {}};
    d.vertices.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int v = batch.indices ? batch.indices[i] : i;
        // An index outside the batch's vertices is left out rather than read, while the triangle
        // count above still includes it.
        if (v >= 0 && v < batch.vertexCount) d.vertices.push_back(batch.vertices[v]);
    }
    draws_.push_back(std::move(d));
}

bool RecordingBackend::Resize(int width, int height) {
    // A refused size leaves the old one in force.
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    return true;
}

// ---------------------------------------------------------------- SDL

std::unique_ptr<SdlBackend> SdlBackend::ForWindow(SDL_Window* window, bool vsync) {
    if (!window) return nullptr;
    // A window made without GL takes the software renderer at once (a GL renderer would replace
    // the window with one of its own).
    const bool gl = (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) != 0;
    // Vsync is asked for only here; the software fallback below is created without it.
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = gl ? SDL_CreateRenderer(window, -1, flags) : nullptr;
    if (!r) {
        if (gl) Log::Warning(std::string("Render: no accelerated renderer (") + SDL_GetError() + "), using software");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        Log::Error(std::string("Render: cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. From the next line on the backend
    // owns the renderer, and its destructor releases it.
    auto b = std::unique_ptr<SdlBackend>(new SdlBackend());
    b->renderer_ = r;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) {
        // Taken from what SDL reports rather than from the flags asked for, because Draw chooses
        // its whole path by it.
        b->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        Log::Info(std::string("Render: renderer ") + info.name);
    }
    LiveBackends().push_back(b.get());
    return b;
}

// Accepts 1 to 16384 pixels each way. The backend returned owns both the surface and the renderer
// that draws into it.
std::unique_ptr<SdlBackend> SdlBackend::Offscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("Render: bad offscreen size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) {
        Log::Error(std::string("Render: cannot allocate the offscreen target: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    if (!r) {
        Log::Error(std::string("Render: cannot create the software renderer: ") + SDL_GetError());
        // A software renderer never owns its surface, so until a backend takes the surface over it
        // has to be freed by hand.
        SDL_FreeSurface(target);
        return nullptr;
    }
    auto b = std::unique_ptr<SdlBackend>(new SdlBackend());
    b->renderer_ = r;
    b->target_ = target;
    b->software_ = true;
    LiveBackends().push_back(b.get());
    return b;
}

// The order matters. Leaving the list first keeps TextureDestroyed from reaching a half-dead
// backend. Textures go before the renderer, because destroying a renderer frees its textures and
// their pointers would then dangle. The surface goes last, since the renderer draws into it.
SdlBackend::~SdlBackend() {
    auto& live = LiveBackends();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    for (auto& [id, up] : uploads_) SDL_DestroyTexture(up.texture);
    uploads_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

int SdlBackend::width() const {
    if (target_) return target_->w;
    int w = 0, h = 0;
    // The output size is in pixels, which on a high-density display can be larger than the
    // window's own size.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlBackend::height() const {
    if (target_) return target_->h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlBackend::BeginFrame() {
    // The remembered clip and SDL's clip have to change together: Clear lifts SDL's and puts the
    // remembered one back.
    clip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlBackend::Clear(const Color& c, const SDL_Rect* rect) {
    // SDL's rectangle fill obeys the clip, so it is lifted for the fill and restored at the end.
    // Blending is off so that the colour's alpha is written as it is instead of being mixed with
    // the old pixels.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b),
                           Color::ToByte(c.a));
    if (rect) SDL_RenderFillRect(renderer_, rect);
    else SDL_RenderClear(renderer_);
    SDL_RenderSetClipRect(renderer_, clip_ ? &*clip_ : nullptr);
}

void SdlBackend::SetClip(const SDL_Rect* rect) {
    if (rect) clip_ = *rect;
    else clip_.reset();
    SDL_RenderSetClipRect(renderer_, rect);
}

// Returns the renderer's copy of the texture, creating or refreshing it when needed, or nullptr
// when SDL cannot create one. The result belongs to uploads_ and must not be destroyed by the
// caller.
SDL_Texture* SdlBackend::Upload(const Texture& tex) {
    auto& up = uploads_[tex.id()];
    // A new entry has version 0 and no texture, so the pointer is tested first: a matching version
    // alone does not prove that there is an upload.
    if (up.texture && up.version == tex.version()) return up.texture;
    if (up.texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(up.texture, nullptr, nullptr, &w, &h);
        // An SDL texture cannot change size. With the same size the old one is kept and only its
        // pixels are replaced.
        if (w != tex.width() || h != tex.height()) {
            SDL_DestroyTexture(up.texture);
            up.texture = nullptr;
        }
    }
    // Asked for only once an upload is certain, so a draw with a current upload does not touch the
    // pixels on the CPU side.
    SDL_Surface* s = tex.surface();
    if (!up.texture) {
        up.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
        if (!up.texture) {
            Log::Warning("Render: cannot upload texture " + tex.name() + ": " + SDL_GetError());
            // Removes the empty entry made by the lookup above, so uploadedTextures does not count
            // it and the next draw tries again. The reference up is dead after this.
            uploads_.erase(tex.id());
            return nullptr;
        }
    }
    // The bytes go over unconverted, so the surface has to be in the RGBA32 layout the texture was
    // created with.
    SDL_UpdateTexture(up.texture, nullptr, s->pixels, s->pitch);
    StartTimeline::Mark("upload", true);
    // The renderer holds the pixels now; a file-backed texture need not.
    tex.ReleasePixels();
    SDL_SetTextureScaleMode(up.texture, tex.filterMode == FilterMode::Point ? SDL_ScaleModeNearest
                                                                            : SDL_ScaleModeLinear);
    up.version = tex.version();
    return up.texture;
}

// An unknown id is normal: the texture may never have been drawn here, or a resize has already
// emptied the uploads.
void SdlBackend::Forget(std::uint64_t id) {
    auto it = uploads_.find(id);
    if (it == uploads_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    uploads_.erase(it);
}

namespace {

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Two triangles (a, b, c) and (a, c, d) that form a rectangle (turned by any angle) with one
// colour, whose texture coordinates run along its edges: a-b is the texture's top edge and
// a-d its left edge. Such quads can go through the blitter.
bool BlittableQuad(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SDL_Vertex& d) {
    // A blit has one tint for the whole rectangle, so a colour gradient across the corners needs
    // triangles.
    if (!SameColor(a.color, b.color) || !SameColor(a.color, c.color) || !SameColor(a.color, d.color)) return false;
    constexpr float uvEps = 1e-5f;
    auto uq = [](float x, float y) { return std::fabs(x - y) < uvEps; };
    if (!uq(a.tex_coord.y, b.tex_coord.y) || !uq(b.tex_coord.x, c.tex_coord.x) || !uq(c.tex_coord.y, d.tex_coord.y) ||
        !uq(d.tex_coord.x, a.tex_coord.x)) {
        return false;
    }
    const float ex = b.position.x - a.position.x, ey = b.position.y - a.position.y;
    const float fx = d.position.x - a.position.x, fy = d.position.y - a.position.y;
    const float le = std::sqrt(ex * ex + ey * ey), lf = std::sqrt(fx * fx + fy * fy);
    // Edges under half a pixel are refused. A zero-length edge would otherwise pass the
    // right-angle test below, as both sides of that comparison would be 0.
    if (le < 0.5f || lf < 0.5f) return false;
    // Right angle, and c opposite a.
    if (std::fabs(ex * fx + ey * fy) > 0.01f * le * lf) return false;
    // The fourth corner must lie where the two edges from a lead, within a twentieth of a pixel; a
    // kite or trapezium with a right angle at a fails here.
    return std::fabs(b.position.x + fx - c.position.x) < 0.05f && std::fabs(b.position.y + fy - c.position.y) < 0.05f;
}

// SDL's software triangle filler multiplies a texel coordinate by twice the triangle's area in
// its fixed-point units (eight times the area in pixels) in 32 bits. Past that it reads rows of
// wrong texels, or outside the texture: a large sprite from far into a large atlas, turned or
// shaded, is drawn in pieces small enough (half the bound, for rounding).
constexpr double kTexelAreaLimit = 1073741824.0;

// Takes the largest texel coordinate at any corner. Half of a 1000 by 1000 quad has area 500000;
// with texels up to 2048 that gives 8 * 500001 * 2049, about 8.2 billion, which is over the limit.
// Half of a 100 by 100 quad gives about 82 million and passes. The added ones leave some room for
// rounding.
bool TooLargeForTheFiller(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float tw, float th) {
    const double area = std::fabs(static_cast<double>(b.position.x - a.position.x) * (c.position.y - a.position.y) -
                                  static_cast<double>(c.position.x - a.position.x) * (b.position.y - a.position.y)) /
                        2.0;
    double texel = 0;
    for (const SDL_Vertex* v : {&a, &b, &c}) {
        texel = std::max({texel, std::fabs(static_cast<double>(v->tex_coord.x) * tw),
                          std::fabs(static_cast<double>(v->tex_coord.y) * th)});
    }
    return 8.0 * (area + 1.0) * (texel + 1.0) >= kTexelAreaLimit;
}

SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    // The sum is computed as int, so two bytes cannot overflow; halves round up, so 0 and 255 give
    // 128. The order of the two ends makes no difference, so pieces sharing an edge get the same
    // point.
    auto mid = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
    SDL_Vertex m;
    m.position = {(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f};
    m.color = {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b), mid(a.color.a, b.color.a)};
    m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f};
    return m;
}

// Four halves-of-each-side triangles at a time (the same picture: everything is interpolated
// linearly), until each is small enough; a screen's worth needs a few levels.
void SplitForTheFiller(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float tw, float th, int depth,
                       std::vector<SDL_Vertex>& out) {
    // Each level quarters the area, so the 1000 by 1000 example above ends in at most 16 pieces
    // per triangle. The depth bounds the work: when it reaches 0 the piece is taken whatever its
    // size.
    if (depth == 0 || !TooLargeForTheFiller(a, b, c, tw, th)) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    // Three corner triangles and the middle one cover the parent exactly, and all four keep its
    // winding.
    const SDL_Vertex ab = Midpoint(a, b), bc = Midpoint(b, c), ca = Midpoint(c, a);
    SplitForTheFiller(a, ab, ca, tw, th, depth - 1, out);
    SplitForTheFiller(ab, b, bc, tw, th, depth - 1, out);
    SplitForTheFiller(ca, bc, c, tw, th, depth - 1, out);
    SplitForTheFiller(ab, bc, ca, tw, th, depth - 1, out);
}

}  // namespace

void SdlBackend::Draw(const DrawBatch& batch) {
    if (batch.vertexCount <= 0) return;
    SDL_Texture* tex = nullptr;
    if (batch.texture) {
        tex = Upload(*batch.texture);
        // Without an upload the batch is dropped rather than drawn untextured, which would show
        // solid shapes.
        if (!tex) return;
        // SDL keeps the blend mode on the texture for textured drawing and on the renderer for
        // plain shapes, so each case sets its own.
        SDL_SetTextureBlendMode(tex, ToSdl(batch.blend));
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, ToSdl(batch.blend));
    }
    const float tw = batch.texture ? static_cast<float>(batch.texture->width()) : 1.f;
    const float th = batch.texture ? static_cast<float>(batch.texture->height()) : 1.f;
    auto geometry = [&](const int* indices, int count) {
        if (count <= 0) return;
        const SDL_Vertex* vertices = batch.vertices;
        int vertexCount = batch.vertexCount;
        // Untextured triangles have no texel product to overflow, and the limit belongs to the
        // software filler alone.
        if (software_ && tex) {
            const SDL_Vertex* v = batch.vertices;
            bool split = false;
            // Stops at the first oversized triangle. In the usual case none is found and the
            // caller's arrays go to SDL without a copy.
            for (int i = 0; i + 2 < count && !split; i += 3)
                split = TooLargeForTheFiller(v[indices[i]], v[indices[i + 1]], v[indices[i + 2]], tw, th);
            if (split) {
                split_.clear();
                // Once one triangle needs cutting the whole run is expanded, so the order stays as
                // it was; triangles that already fit pass through whole.
                for (int i = 0; i + 2 < count; i += 3)
                    SplitForTheFiller(v[indices[i]], v[indices[i + 1]], v[indices[i + 2]], tw, th, 10, split_);
                // The pieces are consecutive triangles, three vertices each, so SDL gets them
                // without indices.
                vertices = split_.data();
                vertexCount = static_cast<int>(split_.size());
                indices = nullptr;
                count = 0;
            }
        }
        if (SDL_RenderGeometry(renderer_, tex, vertices, vertexCount, indices, count) != 0) {
            // Shared by all backends: the first refusal is logged, and later ones stay silent
            // instead of filling the log every frame.
            static bool told = false;
            if (!told) {
                told = true;
                Log::Warning(std::string("Render: geometry refused: ") + SDL_GetError());
            }
        }
    };
    if (!software_ || !batch.indices) {
        geometry(batch.indices, batch.indices ? batch.indexCount : 0);
        return;
    }
    // The software renderer fills triangles pixel by pixel but has fast scaled blits: unrotated
    // single-colour quads go through the blitter, everything else through geometry, in order.
    int pending = 0;  // start of the indices not yet drawn
    // Whole groups of six only: 15 indices give 12 here, and the last three go out with the final
    // geometry call.
    const int n = batch.indexCount - batch.indexCount % 6;
    for (int i = 0; i < n; i += 6) {
        const int* q = batch.indices + i;
        // Looks for the pattern a b c, a c d, such as 0 1 2, 0 2 3. Any other group stays pending
        // and is drawn as triangles.
        if (q[0] != q[3] || q[2] != q[4]) continue;
        const SDL_Vertex& a = batch.vertices[q[0]];
        const SDL_Vertex& b = batch.vertices[q[1]];
        const SDL_Vertex& c = batch.vertices[q[2]];
        const SDL_Vertex& d = batch.vertices[q[5]];
        if (!BlittableQuad(a, b, c, d)) continue;
        const float ex = b.position.x - a.position.x, ey = b.position.y - a.position.y;
        const float fx = d.position.x - a.position.x, fy = d.position.y - a.position.y;
        const float w = std::sqrt(ex * ex + ey * ey), h = std::sqrt(fx * fx + fy * fy);
        const float cx = (a.position.x + c.position.x) * 0.5f, cy = (a.position.y + c.position.y) * 0.5f;
        // Built from the centre of the diagonal and the edge lengths, so the size is positive even
        // when the left edge runs upward. With a at (10, 50), b at (30, 50) and d at (10, 10) the
        // centre is (20, 30) and the rectangle starts at (10, 10), 20 wide and 40 high.
        const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
        // Screen y grows downward, so this angle turns clockwise, as SDL's does.
        // Turned quads stay triangles: the software rotator costs more than the triangle filler.
        if (std::fabs(ey) > 0.01f) continue;
        // Whatever was skipped since the last blit has to be drawn before this quad, or it would
        // land on top of it. With blits at 0 and 12, the group from 6 to 11 goes out here; between
        // neighbouring blits the count is 0 and nothing happens.
        geometry(batch.indices + pending, i - pending);
        pending = i + 6;
        if (!tex) {
            // The blend mode was set on the renderer at the top of Draw and applies to this fill.
            SDL_SetRenderDrawColor(renderer_, a.color.r, a.color.g, a.color.b, a.color.a);
            SDL_RenderFillRectF(renderer_, &dst);
            continue;
        }
        int flip = SDL_FLIP_NONE;
        // The left edge pointing the other way round from the top edge is a mirror image.
        if (ex * fy - ey * fx < 0) flip ^= SDL_FLIP_VERTICAL;
        if (a.tex_coord.x > b.tex_coord.x) flip ^= SDL_FLIP_HORIZONTAL;
        // Flips toggle, so two reasons cancel: when the left edge runs upward and the texture's v
        // runs upward with it, the picture is upright and takes the plain copy.
        if (a.tex_coord.y > d.tex_coord.y) flip ^= SDL_FLIP_VERTICAL;
        const float su0 = std::min(a.tex_coord.x, b.tex_coord.x) * tw, su1 = std::max(a.tex_coord.x, b.tex_coord.x) * tw;
        const float sv0 = std::min(a.tex_coord.y, d.tex_coord.y) * th, sv1 = std::max(a.tex_coord.y, d.tex_coord.y) * th;
        // Rounded, not truncated: u from 0.25 to 0.5 on a 256 texel width means x 64 and width 64,
        // and a product of 63.9999 must not become 63.
        const SDL_Rect src{static_cast<int>(std::lround(su0)), static_cast<int>(std::lround(sv0)),
                           static_cast<int>(std::lround(su1 - su0)), static_cast<int>(std::lround(sv1 - sv0))};
        if (src.w <= 0 || src.h <= 0) continue;
        SDL_SetTextureColorMod(tex, a.color.r, a.color.g, a.color.b);
        SDL_SetTextureAlphaMod(tex, a.color.a);
        if (flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(renderer_, tex, &src, &dst);
        } else {
            SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
        // The tint stays on the texture until changed, so it is put back to neutral for the next
        // use.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    // Draws everything after the last blit, or the whole batch when no quad qualified.
    geometry(batch.indices + pending, batch.indexCount - pending);
}

void SdlBackend::Present() {
    // An offscreen target has nothing to show. SDL queues its drawing, and the flush makes the
    // queued work reach the surface.
    if (!target_) SDL_RenderPresent(renderer_);
    else SDL_RenderFlush(renderer_);
}

SDL_Surface* SdlBackend::ReadPixels() {
    // Queued drawing has to be carried out first, or the copy would miss it. For a window this
    // belongs before Present, after which the back buffer's content is undefined.
    SDL_RenderFlush(renderer_);
    // The offscreen surface is ARGB8888, so the conversion gives callers the promised layout and a
    // copy of their own.
    if (target_) return SDL_ConvertSurfaceFormat(target_, SDL_PIXELFORMAT_RGBA32, 0);
    const int w = width(), h = height();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        Log::Warning(std::string("Render: cannot read pixels: ") + SDL_GetError());
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

bool SdlBackend::Resize(int width, int height) {
    if (!target_) return false;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) return false;
    // A software renderer is tied to one surface for life, so a new size needs a new pair. Both
    // are made before anything old is touched, and a failure leaves the backend working at its old
    // size.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    if (!r) {
        SDL_FreeSurface(target);
        return false;
    }
    // Uploads belong to the old renderer.
    for (auto& [id, up] : uploads_) SDL_DestroyTexture(up.texture);
    // Textures are uploaded again as they are next drawn or prepared.
    uploads_.clear();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
    renderer_ = r;
    target_ = target;
    return true;
}

}  // namespace engine
