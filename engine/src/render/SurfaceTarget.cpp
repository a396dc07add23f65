#include "render/SurfaceTarget.h"

#include "engine/base/Log.h"
#include "render/AlphaBlend.h"
#include "render/LinearStretch.h"
#include "render/ModulatedBlend.h"
#include "render/ShadeFill.h"
#include "render/StretchBlend.h"
#include "render/TriangleBlend.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine {

namespace {

Rect intersection(Rect a, Rect b) {
    float left = std::max(a.minX(), b.minX());
    float top = std::max(a.minY(), b.minY());
    float right = std::min(a.maxX(), b.maxX());
    float bottom = std::min(a.maxY(), b.maxY());
    return Rect(left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top));
}

} // namespace

SurfaceTarget::SurfaceTarget(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface) {}

int SurfaceTarget::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SurfaceTarget::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

bool SurfaceTarget::hasOwnPixels() const {
    return surface_ && surface_->format->format == SDL_PIXELFORMAT_ARGB8888;
}

std::uint32_t* SurfaceTarget::row(int y) const {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface_->pitch);
}

void SurfaceTarget::startDrawing(const PixelRect* only, bool clears) {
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
    if (clears) {
        pendingClear_.start(area);
    } else {
        pendingClear_.cancel();
    }
}

void SurfaceTarget::pushClip(Rect pixels) {
    clips_.push_back(clips_.empty() ? pixels : nested(clips_.back(), pixels));
    applyClip();
}

void SurfaceTarget::popClip() {
    if (clips_.empty()) {
        return;
    }
    clips_.pop_back();
    applyClip();
}

Rect SurfaceTarget::nested(const Rect& outer, const Rect& inner) {
    return intersection(outer, inner);
}

bool SurfaceTarget::isClippedAway() const {
    return !clips_.empty() && (clips_.back().size.width <= 0 || clips_.back().size.height <= 0);
}

// The clip in whole pixels, every pixel it touches inside.
SDL_Rect SurfaceTarget::clipRect() const {
    PixelRect pixels = pixelsOf(clips_.back());
    return SDL_Rect{pixels.x, pixels.y, pixels.w, pixels.h};
}

PixelRect SurfaceTarget::pixelsOf(const Rect& clip) {
    int left = static_cast<int>(std::floor(clip.minX()));
    int top = static_cast<int>(std::floor(clip.minY()));
    return PixelRect{left, top, static_cast<int>(std::ceil(clip.maxX())) - left,
                     static_cast<int>(std::ceil(clip.maxY())) - top};
}

void SurfaceTarget::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect rect = clipRect();
    SDL_RenderSetClipRect(renderer_, &rect);
}

SDL_Rect SurfaceTarget::blitClip() const {
    SDL_Rect whole{0, 0, surface_->w, surface_->h};
    if (clips_.empty()) {
        return whole;
    }
    SDL_Rect rect = clipRect();
    SDL_Rect clipped;
    return SDL_IntersectRect(&whole, &rect, &clipped) ? clipped : SDL_Rect{0, 0, 0, 0};
}

void SurfaceTarget::clear(Color4 color) {
    pendingClear_.cancel();
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer_);
}

void SurfaceTarget::settlePendingClear() {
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
            std::fill_n(row(y) + piece.x, piece.w, value);
        }
    }
}

void SurfaceTarget::present(bool toWindow) {
    settlePendingClear();
    if (toWindow) {
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
}

bool SurfaceTarget::coversSurface(const Rect& pixels) const {
    auto whole = [](float v) { return v == std::floor(v); };
    const Rect& r = pixels;
    bool clipped = !clips_.empty();
    return !clipped && whole(r.minX()) && whole(r.minY()) && whole(r.maxX()) && whole(r.maxY()) &&
           r.minX() <= 0 && r.minY() <= 0 && r.maxX() >= static_cast<float>(width()) &&
           r.maxY() >= static_cast<float>(height());
}

void SurfaceTarget::fillBySdl(const SDL_FRect& target, Color4 color) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &target);
}

void SurfaceTarget::copyBySdl(SDL_Texture* copy, SDL_Rect source, const UprightQuad& quad, bool opaque) {
    if (opaque && coversSurface(quad.screen)) {
        pendingClear_.cancel();
    }
    settlePendingClear();
    SDL_FRect target = quad.target();
    int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(copy, quad.color.r, quad.color.g, quad.color.b);
    SDL_SetTextureAlphaMod(copy, quad.color.a);
    if (opaque) {
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
    }
    SDL_RenderCopyExF(renderer_, copy, &source, &target, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    if (opaque) {
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureColorMod(copy, 255, 255, 255);
    SDL_SetTextureAlphaMod(copy, 255);
}

void SurfaceTarget::geometryBySdl(SDL_Texture* copy, const Vertex* vertices, int count) {
    settlePendingClear();
    SDL_RenderGeometry(renderer_, copy, reinterpret_cast<const SDL_Vertex*>(vertices), count, nullptr, 0);
}

// SDL's blended fill goes pixel by pixel through a general path; a full-screen dialog shade took most of a
// frame. On our own ARGB surface the same blend is one tight loop.
bool SurfaceTarget::fillBlended(Rect screen, Color4 color) {
    if (!hasOwnPixels()) {
        return false;
    }
    PixelRect area = filledBy(screen, clips_.empty() ? nullptr : &clips_.back(), surface_->w, surface_->h);
    for (int y = area.y; y < area.bottom(); ++y) {
        ShadeFill::blendRow(row(y) + area.x, area.w, color);
    }
    return true;
}

PixelRect SurfaceTarget::filledBy(Rect screen, const Rect* clip, int width, int height) {
    Rect area = intersection(screen, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    if (clip) {
        area = intersection(area, *clip);
    }
    int left = static_cast<int>(std::lround(area.minX()));
    int top = static_cast<int>(std::lround(area.minY()));
    return PixelRect{left, top, static_cast<int>(std::lround(area.maxX())) - left,
                     static_cast<int>(std::lround(area.maxY())) - top};
}

// An unscaled, unturned picture blended onto our own surface, tinted and faded or not: SDL's blit does the
// same one pixel at a time; here four at once, to the same bits (a tinted opaque one too, which SDL copies
// unblended to the same result), and a plain opaque one row by row as plain copies; mirrored too. The
// destination is placed and clipped as SDL does it (corners truncated to whole pixels, then cut to the clip).
bool SurfaceTarget::blendUnscaled(SDL_Texture* copy, SDL_Rect source, const SDL_FRect& target, Color4 color,
                                  bool copyOnly, bool flipX, bool flipY) {
    SDL_Rect place = UprightQuad::placeOf(target);
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(copy, nullptr, &locked, &pitch) != 0) {
        return false;
    }
    SDL_RenderFlush(renderer_);
    SDL_Rect clip = blitClip();
    // SDL rounds an untouched blend differently from a tinted or faded one.
    bool plain = UprightQuad::isPlain(color);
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
    for (int line = 0; line < height; ++line) {
        int sourceRow = flipY ? source.y + source.h - 1 - (cutTop + line) : source.y + cutTop + line;
        int sourceColumn = flipX ? source.x + source.w - cutLeft - width : source.x + cutLeft;
        const auto* from =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(locked) +
                                                   static_cast<std::ptrdiff_t>(sourceRow) * pitch) +
            sourceColumn;
        if (flipX) {
            std::reverse_copy(from, from + width, turned.begin());
            from = turned.data();
        }
        std::uint32_t* to = row(place.y + cutTop + line) + place.x + cutLeft;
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

// A stretched upright picture blended onto our own surface, tinted and faded or not, with the software
// renderer's own filter and clipping, to the bit (StretchBlend).
bool SurfaceTarget::blendStretched(SDL_Texture* copy, SDL_Rect source, const SDL_FRect& target,
                                   Color4 color) {
    if (!hasOwnPixels()) {
        return false;
    }
    SDL_Rect place = UprightQuad::placeOf(target);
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

// Triangles of a turned picture in one colour, with SDL's triangle path's own coverage, texels and
// arithmetic, to the bit (TriangleBlend).
bool SurfaceTarget::blendTriangles(SDL_Texture* copy, PixelRect area, const std::vector<Vertex>& pieces) {
    SDL_RenderFlush(renderer_);
    settlePendingClear();
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(copy, nullptr, &locked, &pitch) != 0) {
        return false;
    }
    LinearStretch::Picture picture{static_cast<const std::uint32_t*>(locked), pitch / 4, area.w, area.h};
    StretchBlend::Surface target{static_cast<std::uint32_t*>(surface_->pixels), surface_->pitch / 4,
                                 surface_->w, surface_->h};
    for (std::size_t i = 0; i < pieces.size(); i += 3) {
        TriangleBlend::draw(picture, &pieces[i], blitClip(), target);
    }
    SDL_UnlockTexture(copy);
    return true;
}

std::vector<std::uint8_t> SurfaceTarget::readPixels() {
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

} // namespace engine
