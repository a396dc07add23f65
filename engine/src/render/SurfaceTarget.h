#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/PendingClear.h"
#include "engine/render/PixelRect.h"
#include "engine/render/Renderer.h"
#include "render/UprightQuad.h"

#include <SDL2/SDL_rect.h>
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// What a renderer's drawing lands on: SDL's renderer and, off-screen, our own ARGB surface, with the clip
// both obey and the clear still pending. On that surface our own pixel loops draw what SDL would draw, to
// the bit and many times faster; each of them answers false when it cannot, and SDL draws it instead.
// Callers send what they batched to SDL first: these draw at once.
class SurfaceTarget {
public:
    // Neither is owned; the surface is null in a window.
    SurfaceTarget(SDL_Renderer* renderer, SDL_Surface* surface);

    int width() const;
    int height() const;
    // Whether our own loops can draw on it.
    bool hasOwnPixels() const;

    // Starts drawing a frame within `only` (null: the whole output), cleared first if `clears`.
    void startDrawing(const PixelRect* only, bool clears);
    // Clip rectangles in pixels; nested ones intersect.
    void pushClip(Rect pixels);
    void popClip();
    bool hasClip() const { return !clips_.empty(); }
    // A clip with nothing inside: drawing now changes no pixel.
    bool isClippedAway() const;

    void setClearColor(Color4 color) { clearColor_ = color; }
    // Clears the whole output now.
    void clear(Color4 color);
    // Called before anything is drawn that blends: the clear goes first, on our own surface only where no
    // opaque picture was copied yet.
    void settlePendingClear();
    void present(bool toWindow);

    // SDL's fill, blended.
    void fillBySdl(const SDL_FRect& target, Color4 color);
    // SDL's copy of an area of a picture's copy to the quad, tinted and faded, mirrored or not; an opaque one
    // unblended.
    void copyBySdl(SDL_Texture* copy, SDL_Rect source, const UprightQuad& quad, bool opaque);
    // SDL's triangles, of one copy or (null) of solid colour.
    void geometryBySdl(SDL_Texture* copy, const Vertex* vertices, int count);

    // Our own loops.
    bool fillBlended(Rect screen, Color4 color);
    bool blendUnscaled(SDL_Texture* copy, SDL_Rect source, const SDL_FRect& target, Color4 color,
                       bool copyOnly, bool flipX, bool flipY);
    bool blendStretched(SDL_Texture* copy, SDL_Rect source, const SDL_FRect& target, Color4 color);
    // Triangles already moved into the copy of the area of the picture they read.
    bool blendTriangles(SDL_Texture* copy, PixelRect area, const std::vector<Vertex>& pieces);

    // Whole pixels from the top left corner to the bottom right one, no clip set.
    bool coversSurface(const Rect& pixels) const;
    // A clip pushed within another.
    static Rect nested(const Rect& outer, const Rect& inner);
    // Every pixel a clip reaches into: what it lets blits touch.
    static PixelRect pixelsOf(const Rect& clip);
    // The pixels fillBlended sets over `screen` on a surface of that size, cut by `clip`.
    static PixelRect filledBy(Rect screen, const Rect* clip, int width, int height);
    // The picture drawn so far, as straight RGBA rows, top row first.
    std::vector<std::uint8_t> readPixels();

private:
    // The pixel rectangle SDL's blits are clipped to: the clip as applyClip gives it, within the surface.
    SDL_Rect blitClip() const;
    SDL_Rect clipRect() const;
    void applyClip();
    std::uint32_t* row(int y) const;

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    std::vector<Rect> clips_;
    PendingClear pendingClear_;
    Color4 clearColor_{0, 0, 0, 255};
};

} // namespace engine
