#include "engine/render/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/CoveredDrawings.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "render/FrameRedraw.h"
#include "render/PartCoordinates.h"
#include "render/PictureCopies.h"
#include "render/PngFile.h"
#include "render/SoftwareTriangles.h"
#include "render/SurfaceTarget.h"
#include "render/TriangleBlend.h"
#include "render/UprightQuad.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstddef>

namespace engine {

// Our vertices go to SDL as they are.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position.x));
static_assert(offsetof(Vertex, y) == offsetof(SDL_Vertex, position.y));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord.x));
static_assert(offsetof(Vertex, v) == offsetof(SDL_Vertex, tex_coord.y));

namespace {

// Texels asked about, rounded out to this grid.
constexpr int TexelGrid = 32;

PixelRect onGrid(PixelRect texels) {
    auto down = [](int v) {
        return v >= 0 ? v / TexelGrid * TexelGrid : -((-v + TexelGrid - 1) / TexelGrid) * TexelGrid;
    };
    int left = down(texels.x);
    int top = down(texels.y);
    int right = down(texels.right() + TexelGrid - 1);
    int bottom = down(texels.bottom() + TexelGrid - 1);
    return {left, top, right - left, bottom - top};
}

// Larger than any screen; beyond it a surface would need gigabytes.
constexpr int MaxSurfaceSide = 16384;

double largerSide(const Texture* texture) {
    return texture ? std::max({texture->width(), texture->height(), 1}) : 1;
}

// Only a picture in parts needs to know which texels its triangles read.
PixelRect texelsRead(const Texture& texture, const Vertex* vertices, int count) {
    if (texture.parts().empty()) {
        return {0, 0, texture.width(), texture.height()};
    }
    return PartCoordinates::texelsRead(vertices, count, texture.width(), texture.height());
}

} // namespace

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
    : renderer_(renderer), surface_(surface), window_(window),
      target_(std::make_unique<SurfaceTarget>(renderer, surface)), frames_(std::make_unique<FrameRedraw>()) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // In software the surface's own layout is uploaded, so that blits need no conversion per pixel.
    Uint32 format =
        software_ && surface_ ? surface_->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
    copies_ = std::make_unique<PictureCopies>(renderer_, format, surface_ != nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    clear({0, 0, 0, 255});
}

SdlRenderer::~SdlRenderer() {
    copies_->releaseAll();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

int SdlRenderer::width() const {
    return target_->width();
}

int SdlRenderer::height() const {
    return target_->height();
}

View SdlRenderer::view() const {
    if (pixelsPerPoint_ > 0) {
        return View{pixelsPerPoint_, 0, 0};
    }
    return View::fit(layout_, width(), height());
}

Affine SdlRenderer::designToSurface() const {
    return view().designToPixels(height());
}

// Nothing of the scene shows on the bars around its layout (pixels, from the top left).
Rect SdlRenderer::sceneArea() const {
    View shown = view();
    float w = static_cast<float>(width());
    float h = static_cast<float>(height());
    return Rect(shown.left, shown.bottom, w - 2 * shown.left, h - 2 * shown.bottom);
}

void SdlRenderer::setClearsEachFrame(bool clears) {
    clearsEachFrame_ = clears;
    frames_->forget();
}

void SdlRenderer::setClearColor(Color4 color) {
    target_->setClearColor(color);
    frames_->forget();
}

void SdlRenderer::clear(Color4 color) {
    frames_->forget();
    flush();
    target_->clear(color);
}

void SdlRenderer::frameStarting() {
    copies_->dropLeft();
}

void SdlRenderer::sceneEntered(const Node* scene) {
    if (scene) {
        copies_->sceneEntered(*scene);
    }
}

// The picture decoded ahead for the next scene (the next level's sheet) gets its copy between frames of the
// screen before, so that entering the next scene finds it made.
void SdlRenderer::frameDrawn() {
    if (Texture* next = TextureCache::shared().ahead()) {
        copies_->prepare(*next);
    }
}

bool SdlRenderer::prepareCopy(Texture& texture, PixelRect texels) {
    return copies_->prepareCopy(texture, texels);
}

void SdlRenderer::beginFrame() {
    geometryCalls_ = 0;
    blitCalls_ = 0;
    frames_->start(surface_ && clearsEachFrame_);
    if (!frames_->isRecording()) {
        beginDrawing(nullptr);
    }
}

void SdlRenderer::endFrame() {
    if (frames_->isRecording()) {
        frames_->stop();
        Rect scene = sceneArea();
        std::vector<PixelRect> changed;
        auto alike = [this](Texture* texture, const Vertex* vertices, int count) {
            return drawsAlikeClipped(texture, vertices, count);
        };
        switch (frames_->plan(scene, PixelRect{0, 0, width(), height()}, alike, changed)) {
        case FrameRedraw::Plan::Nothing:
            return;
        case FrameRedraw::Plan::Areas:
            drawRecordingIn(changed);
            break;
        case FrameRedraw::Plan::Whole:
            drawRecordingIn({PixelRect{0, 0, width(), height()}});
            break;
        }
        frames_->keep(scene);
    }
    endDrawing();
}

// Drawn whole (read in the middle of a frame, which goes on unclipped), what an opaque drawing hides whole
// is left out.
void SdlRenderer::drawRecording() {
    beginDrawing(nullptr);
    Rect scene = sceneArea();
    bool bars = scene.origin.x > 0 || scene.origin.y > 0;
    std::size_t from =
        coveredDrawings().firstShown(PixelRect{0, 0, width(), height()}, bars ? &scene : nullptr);
    frames_->recording().replay(*this, nullptr, from);
}

// Each area in pieces, each piece from the topmost drawing that hides it whole. A piece that is the whole
// surface is drawn as a whole frame is, with no clip of its own.
void SdlRenderer::drawRecordingIn(const std::vector<PixelRect>& areas) {
    Rect scene = sceneArea();
    bool bars = scene.origin.x > 0 || scene.origin.y > 0;
    CoveredDrawings covered = coveredDrawings();
    PixelRect whole{0, 0, width(), height()};
    for (const PixelRect& area : areas) {
        for (const CoveredDrawings::Piece& piece : covered.pieces(area, bars ? &scene : nullptr)) {
            bool all = piece.area == whole;
            beginDrawing(all ? nullptr : &piece.area);
            Rect only(static_cast<float>(piece.area.x), static_cast<float>(piece.area.y),
                      static_cast<float>(piece.area.w), static_cast<float>(piece.area.h));
            frames_->recording().replay(*this, all ? nullptr : &only, piece.from);
            flush();
            target_->settlePendingClear();
        }
    }
}

CoveredDrawings SdlRenderer::coveredDrawings() const {
    return CoveredDrawings(
        frames_->recording(),
        [this](Texture* texture, const Vertex* vertices, int count, const Rect& clip, PixelRect area) {
            return replacesPixels(texture, vertices, count, clip, area);
        },
        [this](Texture* texture, const Vertex* vertices, int count) {
            return drawsAlikeClipped(texture, vertices, count);
        });
}

// Only a drawing of upright quads, one of which replaces the area, as drawNow reads it.
bool SdlRenderer::replacesPixels(Texture* texture, const Vertex* vertices, int count, const Rect& clip,
                                 PixelRect area) const {
    if (count % 6 != 0 || !target_->hasOwnPixels()) {
        return false;
    }
    bool replaces = false;
    for (int i = 0; i < count; i += 6) {
        UprightQuad quad;
        if (!UprightQuad::read(vertices + i, quad)) {
            return false;
        }
        replaces = replaces || quadReplaces(texture, quad, clip, area);
    }
    return replaces;
}

// At alpha 255 every loop of ours writes the source's pixel alone: a fill (ShadeFill keeps 255 - alpha of
// what lies beneath), a copy, AlphaBlend (solid pixels are stored as they are) and ModulatedBlend (it keeps
// 255 - alpha too), after LinearStretch, whose weights sum to the whole, for a stretched picture. Pictures
// SDL copies, scales, mirrors while scaling, or turns are never taken as covers.
bool SdlRenderer::quadReplaces(Texture* texture, const UprightQuad& quad, const Rect& clip,
                               PixelRect area) const {
    if (quad.color.a != 255) {
        return false;
    }
    if (!texture) {
        return SurfaceTarget::filledBy(quad.screen, &clip, width(), height()).holds(area);
    }
    SDL_Rect source = quad.source(*texture);
    if (source.w <= 0 || source.h <= 0) {
        return false;
    }
    SDL_Rect place = UprightQuad::placeOf(quad.target());
    PixelRect drawn = PixelRect{place.x, place.y, place.w, place.h}
                          .overlap(SurfaceTarget::pixelsOf(clip))
                          .overlap({0, 0, width(), height()});
    if (!drawn.holds(area)) {
        return false;
    }
    // Asked only of pictures at hand: a picture not yet drawn is not decoded here, ahead of the room its
    // copy is made in.
    bool opaque = texture->isRegionKnownOpaque(source.x, source.y, source.w, source.h);
    if (ownLoopDraws(*texture, quad)) {
        // Only the texels the area shows need be opaque (the hills under a sky, not the sky above them);
        // asked of a few more, on a grid, so that the answers remembered stay few however the area moves.
        int left = area.x - place.x;
        int top = area.y - place.y;
        int column = quad.flipX ? source.x + source.w - left - area.w : source.x + left;
        int row = quad.flipY ? source.y + source.h - top - area.h : source.y + top;
        PixelRect shown =
            onGrid({column, row, area.w, area.h}).overlap({source.x, source.y, source.w, source.h});
        return opaque || texture->isRegionKnownOpaque(shown.x, shown.y, shown.w, shown.h);
    }
    // The copy stretched from is the part holding the texels (or the whole picture), which holds them.
    PixelRect copied = texture->partArea(texture->partHolding({source.x, source.y, source.w, source.h}));
    bool stretchedByUs = !quad.flipX && !quad.flipY && !(opaque && UprightQuad::isPlain(quad.color)) &&
                         copied.w >= 2 && copied.h >= 2 && source.x >= 0 && source.y >= 0 &&
                         source.x + source.w <= texture->width() && source.y + source.h <= texture->height();
    if (!stretchedByUs) {
        return false;
    }
    // The filter reads a texel past each edge of what it stretches, which a clip may move by one.
    PixelRect read = PixelRect{source.x - 2, source.y - 2, source.w + 4, source.h + 4}.overlap(
        {0, 0, texture->width(), texture->height()});
    return texture->isRegionKnownOpaque(read.x, read.y, read.w, read.h);
}

// Only our own loops draw exactly the same pixels when clipped.
bool SdlRenderer::drawsAlikeClipped(Texture* texture, const Vertex* vertices, int count) const {
    if (count % 6 != 0) {
        return false;
    }
    for (int i = 0; i < count; i += 6) {
        UprightQuad quad;
        if (!UprightQuad::read(vertices + i, quad)) {
            return false;
        }
        if (texture && quad.color.a != 0 && !ownLoopDraws(*texture, quad)) {
            return false;
        }
    }
    return true;
}

void SdlRenderer::beginDrawing(const PixelRect* only) {
    batch_.clear();
    batchTexture_ = nullptr;
    target_->startDrawing(only, clearsEachFrame_);
    Rect scene = sceneArea();
    if (scene.origin.x > 0 || scene.origin.y > 0) {
        pushClip(scene);
    }
}

void SdlRenderer::endDrawing() {
    flush();
    target_->present(window_ != nullptr);
}

void SdlRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int count) {
    if (frames_->isRecording()) {
        frames_->recording().drawTriangles(texture, vertices, count);
        return;
    }
    frames_->forget();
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
    double textureSide = largerSide(texture);
    for (int i = 0; i < whole;) {
        UprightQuad quad;
        if (i + 6 <= whole && UprightQuad::read(vertices + i, quad)) {
            blit(texture, quad);
            batchTexture_ = texture;
            i += 6;
            continue;
        }
        if (!blendTriangleOffscreen(texture, vertices + i)) {
            std::vector<Vertex> pieces;
            SoftwareTriangles::append(pieces, vertices + i, textureSide);
            queueTriangles(texture, pieces.data(), static_cast<int>(pieces.size()));
        }
        i += 3;
    }
}

void SdlRenderer::blit(Texture* texture, const UprightQuad& quad) {
    flush();
    if (target_->isClippedAway()) {
        return;
    }
    if (!texture) {
        target_->settlePendingClear();
        if (!target_->fillBlended(quad.screen, quad.color)) {
            target_->fillBySdl(quad.target(), quad.color);
        }
        return;
    }
    SDL_Rect source = quad.source(*texture);
    if (source.w <= 0 || source.h <= 0) {
        return;
    }
    PictureCopies::PartCopy part = copies_->holding(*texture, {source.x, source.y, source.w, source.h});
    if (!part.copy) {
        return;
    }
    SDL_Rect inPart{source.x - part.area.x, source.y - part.area.y, source.w, source.h};
    // Opaque pictures (the backgrounds) are copied without blending, several times faster in software.
    bool opaque = quad.color.a == 255 && texture->isRegionOpaque(source.x, source.y, source.w, source.h);
    if (quad.color.a == 0) {
        return; // blending at alpha 0 changes nothing
    }
    bool plain = UprightQuad::isPlain(quad.color);
    bool unscaled = ownLoopDraws(*texture, quad);
    // Plain opaque pictures SDL stretches without blending; those stay with it.
    bool stretched = !unscaled && !quad.flipX && !quad.flipY && !(opaque && plain);
    SDL_FRect target = quad.target();
    bool drawn = (unscaled && target_->blendUnscaled(part.copy, inPart, target, quad.color, opaque && plain,
                                                     quad.flipX, quad.flipY)) ||
                 (stretched && target_->blendStretched(part.copy, inPart, target, quad.color));
    if (!drawn) {
        target_->copyBySdl(part.copy, inPart, quad, opaque);
    }
    ++blitCalls_;
}

// Whether our own loop draws the quad: only on our own surface, and pictures it need not scale or turn
// (tinted, faded or mirrored ones it can). Such a drawing gives the same pixels whatever clip cuts it.
bool SdlRenderer::ownLoopDraws(const Texture& texture, const UprightQuad& quad) const {
    if (!target_->hasOwnPixels()) {
        return false;
    }
    SDL_Rect source = quad.source(texture);
    SDL_Rect place = UprightQuad::placeOf(quad.target());
    return place.w == source.w && place.h == source.h && source.x >= 0 && source.y >= 0 &&
           source.x + source.w <= texture.width() && source.y + source.h <= texture.height();
}

// A triangle of a turned picture in one colour, cut in quarters as it would go to SDL, drawn by our own
// loop. SDL keeps what that does not cover: triangles of several colours or along a screen axis, bare colour.
bool SdlRenderer::blendTriangleOffscreen(Texture* texture, const Vertex* triangle) {
    if (!texture || !target_->hasOwnPixels()) {
        return false;
    }
    double textureSide = largerSide(texture);
    std::vector<Vertex> pieces;
    SoftwareTriangles::append(pieces, triangle, textureSide);
    for (std::size_t i = 0; i < pieces.size(); i += 3) {
        if (!TriangleBlend::canDraw(&pieces[i], texture->width(), texture->height()) ||
            SoftwareTriangles::tooLarge(&pieces[i], textureSide)) {
            return false;
        }
    }
    if (target_->isClippedAway()) {
        return true; // as flush leaves it
    }
    PictureCopies::PartCopy part =
        copies_->holding(*texture, texelsRead(*texture, pieces.data(), static_cast<int>(pieces.size())));
    if (!part.copy) {
        return false;
    }
    PartCoordinates::intoPart(pieces.data(), static_cast<int>(pieces.size()), texture->width(),
                              texture->height(), part.area, true);
    // What went before (triangles of this picture among them) is drawn first, while the picture is free.
    flush();
    return target_->blendTriangles(part.copy, part.area, pieces);
}

// Triangles of a picture in parts go to SDL with the copy of the part they read from, one call per part.
void SdlRenderer::queueTriangles(Texture* texture, const Vertex* vertices, int count) {
    int part = texture ? copies_->partFor(*texture, texelsRead(*texture, vertices, count)) : 0;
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

void SdlRenderer::flush() {
    if (batch_.empty()) {
        return;
    }
    SDL_Texture* copy = batchTexture_ ? copies_->copyOf(*batchTexture_, batchPart_) : nullptr;
    if (!target_->isClippedAway() && (copy || !batchTexture_)) {
        target_->geometryBySdl(copy, batch_.data(), static_cast<int>(batch_.size()));
        ++geometryCalls_;
    }
    batch_.clear();
}

void SdlRenderer::pushClip(Rect pixels) {
    if (frames_->isRecording()) {
        frames_->recording().pushClip(pixels);
        return;
    }
    pushClipNow(pixels);
}

void SdlRenderer::popClip() {
    if (frames_->isRecording()) {
        frames_->recording().popClip();
        return;
    }
    popClipNow();
}

void SdlRenderer::pushClipNow(Rect pixels) {
    flush();
    target_->pushClip(pixels);
}

void SdlRenderer::popClipNow() {
    if (!target_->hasClip()) {
        return;
    }
    flush();
    target_->popClip();
}

std::vector<std::uint8_t> SdlRenderer::readPixels() {
    // Read in the middle of a frame: what it recorded so far is drawn, the rest goes straight out.
    if (frames_->isRecording()) {
        frames_->stop();
        frames_->forget();
        drawRecording();
    }
    flush();
    return target_->readPixels();
}

bool SdlRenderer::savePng(const std::string& path) {
    std::vector<std::uint8_t> rgba = readPixels();
    return PngFile::writeAtomically(path, width(), height(), rgba.data());
}

} // namespace engine
