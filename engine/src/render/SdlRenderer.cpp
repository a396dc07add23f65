#include "engine/render/SdlRenderer.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/PictureMemory.h"
#include "engine/render/RedrawAreas.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "render/AlphaBlend.h"
#include "render/ModulatedBlend.h"
#include "render/PartCoordinates.h"
#include "render/PngFile.h"
#include "render/ShadeFill.h"
#include "render/StretchBlend.h"
#include "render/TextureUploads.h"
#include "render/TriangleBlend.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>

namespace engine {

// Our vertices go to SDL as they are.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position.x));
static_assert(offsetof(Vertex, y) == offsetof(SDL_Vertex, position.y));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord.x));
static_assert(offsetof(Vertex, v) == offsetof(SDL_Vertex, tex_coord.y));

namespace {

// Larger than any screen; beyond it a surface would need gigabytes.
constexpr int MaxSurfaceSide = 16384;

Rect intersection(Rect a, Rect b) {
    float left = std::max(a.minX(), b.minX());
    float top = std::max(a.minY(), b.minY());
    float right = std::min(a.maxX(), b.maxX());
    float bottom = std::min(a.maxY(), b.maxY());
    return Rect(left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top));
}

// SDL 2.26's software renderer takes a short cut for triangles with one horizontal and one vertical edge,
// and that short cut mirrors a picture turned a quarter (texture u running along screen y). A corner moved
// a hair off the axis sends the triangle down the general path, which draws it right.
void avoidQuarterTurnShortCut(Vertex* triangle) {
    bool horizontal = false;
    bool turned = false;
    bool vertical = false;
    for (int i = 0; i < 3; ++i) {
        const Vertex& from = triangle[i];
        const Vertex& to = triangle[(i + 1) % 3];
        if (from.y == to.y && from.x != to.x) {
            horizontal = true;
            turned = turned || (from.u == to.u && from.v != to.v);
        } else if (from.x == to.x && from.y != to.y) {
            vertical = true;
        }
    }
    if (horizontal && vertical && turned) {
        triangle[0].x += 1.0f / 64;
    }
}

// SDL 2.26's software renderer finds a pixel's texel from the product of the triangle's doubled area (in
// half pixels, so four times ours) and a corner's texel coordinate, in 32 bits. Past 2^31 a full-screen
// background came out scrambled, or was read from outside its texture. Such triangles are drawn in
// quarters, with half the range to spare.
constexpr double MaxAreaTimesTexel = 2147483648.0 / 4 / 2;
// Bounds the quartering of absurd sizes.
constexpr int MaxTriangleSplits = 8;

float doubledArea(const Vertex* t) {
    return std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y));
}

std::uint8_t mean(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a + b + 1) / 2);
}

Vertex midpoint(const Vertex& a, const Vertex& b) {
    Color4 color{mean(a.color.r, b.color.r), mean(a.color.g, b.color.g), mean(a.color.b, b.color.b),
                 mean(a.color.a, b.color.a)};
    return Vertex{(a.x + b.x) / 2, (a.y + b.y) / 2, color, (a.u + b.u) / 2, (a.v + b.v) / 2};
}

// textureSide: the texture's larger side in pixels, the largest texel coordinate a corner can have.
void appendSoftwareTriangle(std::vector<Vertex>& out, const Vertex* t, double textureSide, int splitsLeft) {
    if (splitsLeft <= 0 || !(doubledArea(t) * textureSide > MaxAreaTimesTexel)) {
        out.insert(out.end(), t, t + 3);
        avoidQuarterTurnShortCut(&out[out.size() - 3]);
        return;
    }
    Vertex ab = midpoint(t[0], t[1]);
    Vertex bc = midpoint(t[1], t[2]);
    Vertex ca = midpoint(t[2], t[0]);
    const Vertex quarters[4][3] = {{t[0], ab, ca}, {ab, t[1], bc}, {ca, bc, t[2]}, {ab, bc, ca}};
    for (const auto& quarter : quarters) {
        appendSoftwareTriangle(out, quarter, textureSide, splitsLeft - 1);
    }
}

bool samePlace(const Vertex& a, const Vertex& b) {
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v;
}

bool sameColor(const Vertex& a, const Vertex& b) {
    return a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.color.a == b.color.a;
}

// Edge a→b runs along a screen axis with the texture running along the same axis (not turned).
bool alignedEdge(const Vertex& a, const Vertex& b) {
    bool horizontal = a.y == b.y && a.v == b.v && a.x != b.x;
    bool vertical = a.x == b.x && a.u == b.u && a.y != b.y;
    return horizontal || vertical;
}

} // namespace

// Two triangles (a, b, c) (a, c, d) that make an unturned upright rectangle of one colour: the quad of an
// unrotated sprite, a colour layer, a label. Blitting it is many times faster than the software triangle
// path and avoids that path's precision faults on large pictures.
bool SdlRenderer::asUprightQuad(const Vertex* six, UprightQuad& quad) {
    const Vertex& a = six[0];
    const Vertex& b = six[1];
    const Vertex& c = six[2];
    const Vertex& d = six[5];
    if (!samePlace(six[3], a) || !samePlace(six[4], c) || !sameColor(a, b) || !sameColor(a, c) ||
        !sameColor(a, d) || !sameColor(a, six[3]) || !sameColor(a, six[4])) {
        return false;
    }
    if (!alignedEdge(a, b) || !alignedEdge(b, c) || !alignedEdge(c, d) || !alignedEdge(d, a)) {
        return false;
    }
    const Vertex* corners[4] = {&a, &b, &c, &d};
    const Vertex* leftTop = corners[0];
    for (const Vertex* corner : corners) {
        if (corner->x + corner->y < leftTop->x + leftTop->y) {
            leftTop = corner;
        }
    }
    float minX = std::min({a.x, b.x, c.x, d.x});
    float maxX = std::max({a.x, b.x, c.x, d.x});
    float minY = std::min({a.y, b.y, c.y, d.y});
    float maxY = std::max({a.y, b.y, c.y, d.y});
    float minU = std::min({a.u, b.u, c.u, d.u});
    float maxU = std::max({a.u, b.u, c.u, d.u});
    float minV = std::min({a.v, b.v, c.v, d.v});
    float maxV = std::max({a.v, b.v, c.v, d.v});
    quad.screen = Rect(minX, minY, maxX - minX, maxY - minY);
    quad.texture = Rect(minU, minV, maxU - minU, maxV - minV);
    quad.flipX = leftTop->u > minU;
    quad.flipY = leftTop->v > minV;
    quad.color = a.color;
    return true;
}

void SdlRenderer::blit(Texture* texture, const UprightQuad& quad) {
    flush();
    if (!clips_.empty() && (clips_.back().size.width <= 0 || clips_.back().size.height <= 0)) {
        return;
    }
    SDL_FRect target = targetOf(quad);
    if (!texture) {
        settlePendingClear();
        if (!blendFillOffscreen(quad.screen, quad.color)) {
            SDL_SetRenderDrawColor(renderer_, quad.color.r, quad.color.g, quad.color.b, quad.color.a);
            SDL_RenderFillRectF(renderer_, &target);
        }
        return;
    }
    SDL_Rect source = sourceRect(*texture, quad);
    if (source.w <= 0 || source.h <= 0) {
        return;
    }
    PartCopy part = copyHolding(*texture, {source.x, source.y, source.w, source.h});
    SDL_Texture* copy = part.copy;
    if (!copy) {
        return;
    }
    SDL_Rect inPart{source.x - part.area.x, source.y - part.area.y, source.w, source.h};
    int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
    // Opaque pictures (the backgrounds) are copied without blending, several times faster in software.
    bool opaque = quad.color.a == 255 && texture->isRegionOpaque(source.x, source.y, source.w, source.h);
    if (quad.color.a == 0) {
        return; // blending at alpha 0 changes nothing
    }
    bool plain = isPlain(quad.color);
    bool unscaled = ownLoopDraws(*texture, quad, source);
    // Plain opaque pictures SDL stretches without blending; those stay with it.
    bool stretched = !unscaled && !quad.flipX && !quad.flipY && !(opaque && plain);
    if ((unscaled &&
         blendOffscreen(copy, inPart, target, quad.color, opaque && plain, quad.flipX, quad.flipY)) ||
        (stretched && stretchOffscreen(copy, inPart, target, quad.color))) {
        ++blitCalls_;
        return;
    }
    if (opaque && coversSurface(quad.screen)) {
        pendingClear_.cancel();
    }
    settlePendingClear();
    SDL_SetTextureColorMod(copy, quad.color.r, quad.color.g, quad.color.b);
    SDL_SetTextureAlphaMod(copy, quad.color.a);
    if (opaque) {
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
    }
    SDL_RenderCopyExF(renderer_, copy, &inPart, &target, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    if (opaque) {
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureColorMod(copy, 255, 255, 255);
    SDL_SetTextureAlphaMod(copy, 255);
    ++blitCalls_;
}

// The pixel rectangle SDL's blits are clipped to: the clip as applyClip gives it, within the surface.
SDL_Rect SdlRenderer::blitClip() const {
    SDL_Rect whole{0, 0, surface_->w, surface_->h};
    if (clips_.empty()) {
        return whole;
    }
    const Rect& clip = clips_.back();
    int left = static_cast<int>(std::floor(clip.minX()));
    int top = static_cast<int>(std::floor(clip.minY()));
    SDL_Rect rect{left, top, static_cast<int>(std::ceil(clip.maxX())) - left,
                  static_cast<int>(std::ceil(clip.maxY())) - top};
    SDL_Rect clipped;
    return SDL_IntersectRect(&whole, &rect, &clipped) ? clipped : SDL_Rect{0, 0, 0, 0};
}

// Where a quad goes, in pixels. A picture placed between pixels spans its width only to a float's precision
// (at 116.8, 1600 wide, its corners lie 1599.9999 apart); SDL truncates sizes, which squeezed it by a pixel
// and took the slow scaling path.
SDL_FRect SdlRenderer::targetOf(const UprightQuad& quad) {
    auto wholeIfNearly = [](float size) {
        constexpr float Hair = 1.0f / 1024;
        float whole = std::round(size);
        return std::fabs(size - whole) < Hair ? whole : size;
    };
    return SDL_FRect{quad.screen.minX(), quad.screen.minY(), wholeIfNearly(quad.screen.size.width),
                     wholeIfNearly(quad.screen.size.height)};
}

// The texel rectangle a quad shows.
SDL_Rect SdlRenderer::sourceRect(const Texture& texture, const UprightQuad& quad) {
    float w = static_cast<float>(texture.width());
    float h = static_cast<float>(texture.height());
    int left = static_cast<int>(std::lround(quad.texture.minX() * w));
    int top = static_cast<int>(std::lround(quad.texture.minY() * h));
    return SDL_Rect{left, top, static_cast<int>(std::lround(quad.texture.maxX() * w)) - left,
                    static_cast<int>(std::lround(quad.texture.maxY() * h)) - top};
}

// Where SDL puts a blit: corners truncated to whole pixels.
SDL_Rect SdlRenderer::placeOf(const SDL_FRect& target) {
    return SDL_Rect{static_cast<int>(target.x), static_cast<int>(target.y), static_cast<int>(target.w),
                    static_cast<int>(target.h)};
}

bool SdlRenderer::isPlain(Color4 color) {
    return color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
}

// Whether blendOffscreen draws the quad: only on our own surface, and pictures it need not scale or turn
// (tinted, faded or mirrored ones it can). Such a drawing gives the same pixels whatever clip cuts it.
bool SdlRenderer::ownLoopDraws(const Texture& texture, const UprightQuad& quad, SDL_Rect source) const {
    if (!surface_ || surface_->format->format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    SDL_Rect place = placeOf(targetOf(quad));
    return place.w == source.w && place.h == source.h && source.x >= 0 && source.y >= 0 &&
           source.x + source.w <= texture.width() && source.y + source.h <= texture.height();
}

// A stretched upright picture blended onto our own surface, tinted and faded or not, with the software
// renderer's own filter and clipping, to the bit (StretchBlend).
bool SdlRenderer::stretchOffscreen(SDL_Texture* copy, SDL_Rect source, const SDL_FRect& target,
                                   Color4 color) {
    if (!surface_ || surface_->format->format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    SDL_Rect place = placeOf(target);
    int textureWidth = 0, textureHeight = 0;
    SDL_QueryTexture(copy, nullptr, nullptr, &textureWidth, &textureHeight);
    LinearStretch::Picture picture{nullptr, 0, textureWidth, textureHeight};
    if (place.w <= 0 || place.h <= 0 || !StretchBlend::canStretch(picture) || source.x < 0 || source.y < 0 ||
        source.x + source.w > textureWidth || source.y + source.h > textureHeight) {
        return false;
    }
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(copy, nullptr, &locked, &pitch) != 0) {
        return false;
    }
    SDL_RenderFlush(renderer_);
    settlePendingClear();
    picture.pixels = static_cast<const std::uint32_t*>(locked);
    picture.pitch = pitch / 4;
    StretchBlend::blend(
        picture, source, place, blitClip(),
        {static_cast<std::uint32_t*>(surface_->pixels), surface_->pitch / 4, surface_->w, surface_->h},
        color);
    SDL_UnlockTexture(copy);
    return true;
}

// A triangle of a turned picture in one colour blended onto our own surface, cut in quarters as it would go
// to SDL, with its triangle path's own coverage, texels and arithmetic, to the bit (TriangleBlend). SDL keeps
// what that does not cover: triangles of several colours or along a screen axis, bare colour.
bool SdlRenderer::blendTriangleOffscreen(Texture* texture, const Vertex* triangle) {
    if (!texture || !surface_ || surface_->format->format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    double textureSide = std::max({texture->width(), texture->height(), 1});
    std::vector<Vertex> pieces;
    appendSoftwareTriangle(pieces, triangle, textureSide, MaxTriangleSplits);
    for (std::size_t i = 0; i < pieces.size(); i += 3) {
        if (!TriangleBlend::canDraw(&pieces[i], texture->width(), texture->height()) ||
            doubledArea(&pieces[i]) * textureSide > MaxAreaTimesTexel) {
            return false;
        }
    }
    if (!clips_.empty() && (clips_.back().size.width <= 0 || clips_.back().size.height <= 0)) {
        return true; // as flush leaves it
    }
    PartCopy part =
        copyHolding(*texture, texelsRead(*texture, pieces.data(), static_cast<int>(pieces.size())));
    SDL_Texture* copy = part.copy;
    if (!copy) {
        return false;
    }
    PartCoordinates::intoPart(pieces.data(), static_cast<int>(pieces.size()), texture->width(),
                              texture->height(), part.area, true);
    // What went before (triangles of this picture among them) is drawn first, while the picture is free.
    flush();
    SDL_RenderFlush(renderer_);
    settlePendingClear();
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(copy, nullptr, &locked, &pitch) != 0) {
        return false;
    }
    LinearStretch::Picture picture{static_cast<const std::uint32_t*>(locked), pitch / 4, part.area.w,
                                   part.area.h};
    StretchBlend::Surface target{static_cast<std::uint32_t*>(surface_->pixels), surface_->pitch / 4,
                                 surface_->w, surface_->h};
    for (std::size_t i = 0; i < pieces.size(); i += 3) {
        TriangleBlend::draw(picture, &pieces[i], blitClip(), target);
    }
    SDL_UnlockTexture(copy);
    return true;
}

// An unscaled, unturned picture blended onto our own surface, tinted and faded or not: SDL's blit does the
// same one pixel at a time; here four at once, to the same bits (a tinted opaque one too, which SDL copies
// unblended to the same result), and a plain opaque one row by row as plain copies; mirrored too. The
// destination is placed and clipped as SDL does it (corners truncated to whole pixels, then cut to the clip).
bool SdlRenderer::blendOffscreen(SDL_Texture* copy, SDL_Rect source, const SDL_FRect& target, Color4 color,
                                 bool copyOnly, bool flipX, bool flipY) {
    SDL_Rect place = placeOf(target);
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(copy, nullptr, &locked, &pitch) != 0) {
        return false;
    }
    SDL_RenderFlush(renderer_);
    SDL_Rect clip = blitClip();
    // SDL rounds an untouched blend differently from a tinted or faded one.
    bool plain = isPlain(color);
    int cutLeft = std::max(0, clip.x - place.x);
    int cutTop = std::max(0, clip.y - place.y);
    int width = std::min(place.x + source.w, clip.x + clip.w) - (place.x + cutLeft);
    int height = std::min(place.y + source.h, clip.y + clip.h) - (place.y + cutTop);
    width = std::max(0, width);
    if (!copyOnly) {
        settlePendingClear();
    }
    // Mirrored, a destination row reads its source row backwards (from a copy turned round), and the rows
    // are taken bottom up.
    std::vector<std::uint32_t> turned(flipX ? static_cast<std::size_t>(width) : 0);
    for (int row = 0; row < height; ++row) {
        int sourceRow = flipY ? source.y + source.h - 1 - (cutTop + row) : source.y + cutTop + row;
        int sourceColumn = flipX ? source.x + source.w - cutLeft - width : source.x + cutLeft;
        const auto* from =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(locked) +
                                                   static_cast<std::ptrdiff_t>(sourceRow) * pitch) +
            sourceColumn;
        if (flipX) {
            std::reverse_copy(from, from + width, turned.begin());
            from = turned.data();
        }
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) +
                                                    static_cast<std::ptrdiff_t>(place.y + cutTop + row) *
                                                        surface_->pitch) +
                   place.x + cutLeft;
        if (copyOnly) {
            std::memcpy(to, from, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        } else if (plain) {
            AlphaBlend::blendRow(from, to, width);
        } else {
            ModulatedBlend::blendRow(from, to, width, color);
        }
    }
    SDL_UnlockTexture(copy);
    if (copyOnly) {
        pendingClear_.covered({place.x + cutLeft, place.y + cutTop, width, height});
        if (pendingClear_.tooManyPieces()) {
            settlePendingClear();
        }
    }
    return true;
}

// SDL's blended fill goes pixel by pixel through a general path; a full-screen dialog shade took most of a
// frame. On our own ARGB surface the same blend is one tight loop.
bool SdlRenderer::blendFillOffscreen(Rect screen, Color4 color) {
    if (!surface_ || surface_->format->format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    Rect area =
        intersection(screen, Rect(0, 0, static_cast<float>(surface_->w), static_cast<float>(surface_->h)));
    if (!clips_.empty()) {
        area = intersection(area, clips_.back());
    }
    int left = static_cast<int>(std::lround(area.minX()));
    int top = static_cast<int>(std::lround(area.minY()));
    int right = static_cast<int>(std::lround(area.maxX()));
    int bottom = static_cast<int>(std::lround(area.maxY()));
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * surface_->pitch);
        ShadeFill::blendRow(row + left, right - left, color);
    }
    return true;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    if (!window) {
        Log::error("No window to draw in");
        return nullptr;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        Log::info(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!renderer) {
        Log::error(std::string("No renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, window));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > MaxSurfaceSide || height > MaxSurfaceSide) {
        Log::error(Log::format("No off-screen surface of %dx%d pixels", width, height));
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        Log::error(std::string("No off-screen renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, nullptr));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window)
    : renderer_(renderer), surface_(surface), window_(window) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    clear(clearColor_);
}

SdlRenderer::~SdlRenderer() {
    for (Texture* texture : uploads_) {
        TextureUploads::removeOwner(*texture, renderer_);
    }
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

int SdlRenderer::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderer::beginFrame() {
    geometryCalls_ = 0;
    blitCalls_ = 0;
    recordingFrame_ = surface_ && clearsEachFrame_;
    if (recordingFrame_) {
        frame_.clear();
        return;
    }
    beginDrawing(nullptr);
}

void SdlRenderer::endFrame() {
    if (recordingFrame_) {
        recordingFrame_ = false;
        Rect scene = sceneArea();
        bool sameView = lastFrameKept_ && scene == lastSceneArea_;
        if (sameView && frame_ == lastFrame_) {
            return;
        }
        std::vector<PixelRect> changed;
        if (sameView && changedPixels(changed)) {
            drawRecordingIn(changed);
        } else {
            drawRecording();
        }
        std::swap(frame_, lastFrame_);
        lastFrameKept_ = true;
        lastSceneArea_ = scene;
    }
    endDrawing();
}

void SdlRenderer::drawRecording() {
    beginDrawing(nullptr);
    frame_.replay(*this);
}

void SdlRenderer::drawRecordingIn(const std::vector<PixelRect>& areas) {
    for (const PixelRect& area : areas) {
        beginDrawing(&area);
        Rect only(static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
                  static_cast<float>(area.h));
        frame_.replay(*this, &only);
        flush();
        settlePendingClear();
    }
}

// The pixels this frame can change against the last one drawn. Only our own loops draw exactly the same
// pixels when clipped; a drawing SDL scales or turns may sample differently at a clip's edge, so one that
// reaches into an area is redrawn whole, which may take in more of its neighbours.
bool SdlRenderer::changedPixels(std::vector<PixelRect>& out) const {
    std::vector<Rect> drawings;
    if (!frame_.changedAreas(lastFrame_, drawings)) {
        return false;
    }
    RedrawAreas areas(PixelRect{0, 0, width(), height()});
    for (const Rect& drawing : drawings) {
        areas.add(drawing);
    }
    for (bool grew = !areas.areas().empty(); grew;) {
        grew = false;
        frame_.forEachDrawing([&](Texture* texture, const Vertex* vertices, int count) {
            if (!drawsAlikeClipped(texture, vertices, count) &&
                areas.holdWhole(FrameRecording::boundsOf(vertices, count))) {
                grew = true;
            }
        });
    }
    out = areas.areas();
    return true;
}

bool SdlRenderer::drawsAlikeClipped(Texture* texture, const Vertex* vertices, int count) const {
    if (count % 6 != 0) {
        return false;
    }
    for (int i = 0; i < count; i += 6) {
        UprightQuad quad;
        if (!asUprightQuad(vertices + i, quad)) {
            return false;
        }
        if (texture && quad.color.a != 0 && !ownLoopDraws(*texture, quad, sourceRect(*texture, quad))) {
            return false;
        }
    }
    return true;
}

void SdlRenderer::beginDrawing(const PixelRect* only) {
    batch_.clear();
    batchTexture_ = nullptr;
    clips_.clear();
    PixelRect area{0, 0, width(), height()};
    if (only) {
        area = *only;
        clips_.push_back(Rect(static_cast<float>(area.x), static_cast<float>(area.y),
                              static_cast<float>(area.w), static_cast<float>(area.h)));
    }
    applyClip();
    // Cleared where the drawing does not first copy opaque pixels (a scene drawn between bars keeps the
    // clear on the bars: its clip keeps the pictures off them).
    if (clearsEachFrame_) {
        pendingClear_.start(area);
    } else {
        pendingClear_.cancel();
    }
    if (pixelsPerPoint_ <= 0) {
        Rect scene = sceneArea();
        if (scene.origin.x > 0 || scene.origin.y > 0) {
            pushClip(scene);
        }
    }
}

void SdlRenderer::endDrawing() {
    flush();
    settlePendingClear();
    if (window_) {
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
}

void SdlRenderer::clear(Color4 color) {
    lastFrameKept_ = false;
    flush();
    pendingClear_.cancel();
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer_);
}

// Called before anything is drawn that blends, with the batch still to go out: the clear goes first, on our
// own surface only where no opaque picture was copied yet.
void SdlRenderer::settlePendingClear() {
    if (!pendingClear_.any()) {
        return;
    }
    std::vector<PixelRect> pieces = pendingClear_.take();
    if (!surface_ || surface_->format->BytesPerPixel != 4) {
        SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
        SDL_RenderClear(renderer_);
        return;
    }
    SDL_RenderFlush(renderer_);
    Uint32 value = SDL_MapRGBA(surface_->format, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    PixelRect whole{0, 0, surface_->w, surface_->h};
    for (PixelRect piece : pieces) {
        piece = piece.overlap(whole);
        for (int y = piece.y; y < piece.bottom(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * surface_->pitch);
            std::fill_n(row + piece.x, piece.w, value);
        }
    }
}

bool SdlRenderer::coversSurface(const Rect& pixels) const {
    auto whole = [](float v) { return v == std::floor(v); };
    const Rect& r = pixels;
    bool clipped = !clips_.empty();
    return !clipped && whole(r.minX()) && whole(r.minY()) && whole(r.maxX()) && whole(r.maxY()) &&
           r.minX() <= 0 && r.minY() <= 0 && r.maxX() >= static_cast<float>(width()) &&
           r.maxY() >= static_cast<float>(height());
}

Affine SdlRenderer::designToSurface() const {
    float pixelHeight = static_cast<float>(height());
    if (pixelsPerPoint_ > 0) {
        return Affine{pixelsPerPoint_, 0, 0, -pixelsPerPoint_, 0, pixelHeight};
    }
    Director::View view = Director::get()->viewOn(width(), height());
    return Affine{view.scale, 0, 0, -view.scale, view.left, pixelHeight - view.bottom};
}

Rect SdlRenderer::sceneArea() const {
    // Nothing of the scene shows on the bars around its layout (pixels, from the top left).
    Director::View view = Director::get()->viewOn(width(), height());
    float w = static_cast<float>(width());
    float h = static_cast<float>(height());
    return Rect(view.left, view.bottom, w - 2 * view.left, h - 2 * view.bottom);
}

void SdlRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int count) {
    if (recordingFrame_) {
        frame_.drawTriangles(texture, vertices, count);
        return;
    }
    lastFrameKept_ = false;
    drawNow(texture, vertices, count);
}

void SdlRenderer::drawNow(Texture* texture, const Vertex* vertices, int count) {
    if (!vertices || count < 3) {
        return;
    }
    if (texture != batchTexture_) {
        flush();
        batchTexture_ = texture;
    }
    int whole = count - count % 3;
    if (!software_) {
        for (int i = 0; i < whole; i += 3) {
            queueTriangles(texture, vertices + i, 3);
        }
        return;
    }
    double textureSide = texture ? std::max({texture->width(), texture->height(), 1}) : 1;
    for (int i = 0; i < whole;) {
        UprightQuad quad;
        if (i + 6 <= whole && asUprightQuad(vertices + i, quad)) {
            blit(texture, quad);
            batchTexture_ = texture;
            i += 6;
            continue;
        }
        if (!blendTriangleOffscreen(texture, vertices + i)) {
            std::vector<Vertex> pieces;
            appendSoftwareTriangle(pieces, vertices + i, textureSide, MaxTriangleSplits);
            queueTriangles(texture, pieces.data(), static_cast<int>(pieces.size()));
        }
        i += 3;
    }
}

// Triangles of a picture in parts go to SDL with the copy of the part they read from, one call per part.
void SdlRenderer::queueTriangles(Texture* texture, const Vertex* vertices, int count) {
    int part = texture ? partFor(*texture, texelsRead(*texture, vertices, count)) : 0;
    if (!batch_.empty() && part != batchPart_) {
        flush();
    }
    batchPart_ = part;
    std::size_t first = batch_.size();
    batch_.insert(batch_.end(), vertices, vertices + count);
    if (texture) {
        PartCoordinates::intoPart(batch_.data() + first, count, texture->width(), texture->height(),
                                  texture->partArea(part), software_);
    }
}

// Only a picture in parts needs to know which texels its triangles read.
PixelRect SdlRenderer::texelsRead(const Texture& texture, const Vertex* vertices, int count) {
    if (texture.parts().empty()) {
        return {0, 0, texture.width(), texture.height()};
    }
    return PartCoordinates::texelsRead(vertices, count, texture.width(), texture.height());
}

void SdlRenderer::flush() {
    if (batch_.empty()) {
        return;
    }
    bool clippedAway = !clips_.empty() && (clips_.back().size.width <= 0 || clips_.back().size.height <= 0);
    SDL_Texture* copy = batchTexture_ ? upload(*batchTexture_, batchPart_) : nullptr;
    if (!clippedAway && (copy || !batchTexture_)) {
        settlePendingClear();
        SDL_RenderGeometry(renderer_, copy, reinterpret_cast<const SDL_Vertex*>(batch_.data()),
                           static_cast<int>(batch_.size()), nullptr, 0);
        ++geometryCalls_;
    }
    batch_.clear();
}

// The pixels of the area go into the renderer's copy. A streaming copy in the surface's layout is written in
// place, in one pass over the pixels.
void SdlRenderer::fill(SDL_Texture* copy, Uint32 format, const Texture& texture, PixelRect area) {
    bool whole = area == PixelRect{0, 0, texture.width(), texture.height()};
    void* locked = nullptr;
    int lockedPitch = 0;
    if (format == SDL_PIXELFORMAT_RGBA32 && whole) {
        SDL_UpdateTexture(copy, nullptr, texture.pixels().data(), texture.width() * 4);
    } else if (format == SDL_PIXELFORMAT_ARGB8888 &&
               SDL_LockTexture(copy, nullptr, &locked, &lockedPitch) == 0) {
        texture.writePixels(static_cast<std::uint8_t*>(locked), lockedPitch, PixelOrder::ArgbWords, area);
        SDL_UnlockTexture(copy);
    } else {
        int pitch = area.w * 4;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(area.h));
        texture.writePixels(rgba.data(), pitch, PixelOrder::Rgba, area);
        if (format != SDL_PIXELFORMAT_RGBA32) {
            std::vector<std::uint8_t> converted(rgba.size());
            SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_RGBA32, rgba.data(), pitch, format,
                              converted.data(), pitch);
            rgba.swap(converted);
        }
        SDL_UpdateTexture(copy, nullptr, rgba.data(), pitch);
    }
}

namespace {

struct Shown {
    std::unordered_set<const Texture*> textures;
    // Of pictures in parts: the parts their sprites' frames lie in.
    std::set<std::pair<const Texture*, int>> parts;
};

void collectShown(const Node& node, Shown& shown) {
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node); sprite && sprite->texture()) {
        const Texture* texture = sprite->texture();
        shown.textures.insert(texture);
        if (!texture->parts().empty()) {
            shown.parts.emplace(texture, texture->partHolding(sprite->getFrame()->texelArea()));
        }
    } else if (const auto* batch = dynamic_cast<const SpriteBatch*>(&node); batch && batch->texture()) {
        shown.textures.insert(batch->texture());
    }
    for (const auto& child : node.getChildren()) {
        collectShown(*child, shown);
    }
}

} // namespace

void SdlRenderer::sceneChanged(const Node& scene) {
    Shown shown;
    collectShown(scene, shown);
    leftCopies_.clear();
    for (Texture* texture : uploads_) {
        bool wanted = texture->isShownEverywhere() || TextureCache::shared().isAhead(texture) ||
                      shown.textures.count(texture);
        if (!texture->isFromFile() || TextureCache::shared().isLeft(texture)) {
            continue; // a texture the cache lets go a frame later takes its copies with it then
        }
        if (!wanted) {
            leftCopies_.push_back({texture, texture->serial(), AllParts});
            continue;
        }
        for (int part : TextureUploads::partsOf(*texture, renderer_)) {
            if (texture->isPartApart(part) && !shown.parts.count({texture, part})) {
                leftCopies_.push_back({texture, texture->serial(), part});
            }
        }
    }
}

void SdlRenderer::dropLeftCopies() {
    for (const LeftCopy& left : leftCopies_) {
        Texture* texture = left.texture;
        if (!uploads_.count(texture) || texture->serial() != left.serial) {
            continue;
        }
        if (left.part == AllParts) {
            TextureUploads::removeOwner(*texture, renderer_);
        } else {
            TextureUploads::removePart(*texture, renderer_, left.part);
        }
        if (TextureUploads::partsOf(*texture, renderer_).empty()) {
            uploads_.erase(texture);
        }
    }
    leftCopies_.clear();
}

void SdlRenderer::prepare(Texture& texture) {
    if (!texture.parts().empty()) {
        return; // a picture in parts is shown everywhere, its copies made as the screens draw them
    }
    bool tried = false;
    TextureUploads::find(texture, renderer_, 0, tried);
    std::size_t copyBytes =
        static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4;
    if (tried || !texture.isDecodeFinished() ||
        PictureMemory::bytes() + copyBytes > PictureMemory::AheadBudget) {
        return;
    }
    upload(texture, 0);
}

// A picture in parts drawn from outside them is copied whole, which costs its full size in memory.
int SdlRenderer::partFor(const Texture& texture, PixelRect texels) {
    int part = texture.partHolding(texels);
    bool wholeOfParts = !texture.parts().empty() && part == static_cast<int>(texture.parts().size());
    if (wholeOfParts && wholeCopiesReported_.insert(texture.serial()).second) {
        Log::warning(Log::format("Texels %d,%d %dx%d of %s lie in none of its parts: it is copied whole",
                                 texels.x, texels.y, texels.w, texels.h, texture.path().c_str()));
    }
    return part;
}

SdlRenderer::PartCopy SdlRenderer::copyHolding(Texture& texture, PixelRect texels) {
    int part = partFor(texture, texels);
    return {upload(texture, part), texture.partArea(part)};
}

SDL_Texture* SdlRenderer::upload(Texture& texture, int part) {
    bool tried = false;
    if (SDL_Texture* copy = TextureUploads::find(texture, renderer_, part, tried); tried) {
        return copy;
    }
    SDL_Texture* copy = nullptr;
    // In software the surface's own layout is uploaded, so that blits need no conversion per pixel.
    Uint32 format =
        software_ && surface_ ? surface_->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
    PixelRect area = texture.partArea(part);
    std::size_t copyBytes = static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h) * 4;
    if (PictureMemory::bytes() + copyBytes > PictureMemory::AheadBudget) {
        // Their room first.
        TextureCache::shared().dropLeft();
        dropLeftCopies();
    }
    if (!area.empty()) {
        // Off-screen, our own blits read the pixels of SDL's copy, which only a streaming texture lends.
        int access = surface_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
        copy = SDL_CreateTexture(renderer_, format, access, area.w, area.h);
    }
    if (copy) {
        fill(copy, format, texture, area);
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
    } else if (!area.empty()) {
        Log::error(Log::format("Texture %s (%dx%d) could not be uploaded: %s", texture.path().c_str(), area.w,
                               area.h, SDL_GetError()));
    }
    // A picture read from a file lets its own pixels go; one in parts keeps them packed per part.
    texture.releasePixels();
    TextureUploads::add(texture, renderer_, part, copy, copyBytes, uploads_);
    return copy;
}

void SdlRenderer::pushClip(Rect pixels) {
    if (recordingFrame_) {
        frame_.pushClip(pixels);
        return;
    }
    pushClipNow(pixels);
}

void SdlRenderer::popClip() {
    if (recordingFrame_) {
        frame_.popClip();
        return;
    }
    popClipNow();
}

void SdlRenderer::pushClipNow(Rect pixels) {
    flush();
    clips_.push_back(clips_.empty() ? pixels : intersection(clips_.back(), pixels));
    applyClip();
}

void SdlRenderer::popClipNow() {
    if (clips_.empty()) {
        return;
    }
    flush();
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& clip = clips_.back();
    int left = static_cast<int>(std::floor(clip.minX()));
    int top = static_cast<int>(std::floor(clip.minY()));
    SDL_Rect rect{left, top, static_cast<int>(std::ceil(clip.maxX())) - left,
                  static_cast<int>(std::ceil(clip.maxY())) - top};
    SDL_RenderSetClipRect(renderer_, &rect);
}

std::vector<std::uint8_t> SdlRenderer::readPixels() {
    // Read in the middle of a frame: what it recorded so far is drawn, the rest goes straight out.
    if (recordingFrame_) {
        recordingFrame_ = false;
        lastFrameKept_ = false;
        drawRecording();
    }
    flush();
    settlePendingClear();
    SDL_RenderFlush(renderer_);
    int w = width();
    int h = height();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Reading covers the whole output, whatever clip is set.
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
        Log::error(std::string("Could not read the frame: ") + SDL_GetError());
        rgba.assign(rgba.size(), 0);
    }
    applyClip();
    return rgba;
}

bool SdlRenderer::savePng(const std::string& path) {
    std::vector<std::uint8_t> rgba = readPixels();
    return PngFile::writeAtomically(path, width(), height(), rgba.data());
}

} // namespace engine
