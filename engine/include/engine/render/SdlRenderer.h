#pragma once

#include "engine/render/FrameRecording.h"
#include "engine/render/PendingClear.h"
#include "engine/render/PixelRect.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// The renderer on SDL2: in a window, or with the software renderer on an off-screen surface, which needs
// no display. Consecutive triangles of one texture go to SDL in one SDL_RenderGeometry call.
class SdlRenderer : public Renderer {
public:
    // Accelerated if the system can, software otherwise; vsync on. Null (logged) when neither works.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    // Null (logged) for sizes no surface can have.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Off-screen, a frame is kept as a recording and drawn at its end, unless it repeats the last frame
    // drawn: the surface holds that picture already. A frame that differs from the last one in a few
    // drawings is drawn again only around them.
    void beginFrame() override;
    void endFrame() override;
    Affine designToSurface() const override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int count) override;
    void pushClip(Rect pixels) override;
    void popClip() override;
    // The copies of pictures read from files that no sprite of the scene shows are freed (a screen left
    // takes its pictures with it), but for pictures shown everywhere; such a picture is read again if
    // drawn later. They are freed as the next frame starts, or before a new copy that needs their room.
    void sceneChanged(const Node& scene) override;
    void dropLeftCopies() override;
    // Makes the copy once the picture is decoded, if it fits within PictureMemory::AheadBudget beside the
    // pictures in memory; otherwise the first frame that draws it makes it.
    void prepare(Texture& texture) override;

    // Output size in pixels.
    int width() const;
    int height() const;
    // Pixels per design point; by default the output height over the director's design height.
    void setPixelsPerPoint(float scale) { pixelsPerPoint_ = scale; }
    // Whether beginFrame clears to the clear colour (a render texture keeps what it drew).
    void setClearsEachFrame(bool clears) {
        clearsEachFrame_ = clears;
        lastFrameKept_ = false;
    }
    void setClearColor(Color4 color) {
        clearColor_ = color;
        lastFrameKept_ = false;
    }
    void clear(Color4 color);

    // The picture drawn so far, as straight RGBA rows, top row first.
    std::vector<std::uint8_t> readPixels();
    // The current frame at surface size, written to a temp file and renamed into place.
    bool savePng(const std::string& path);
    // SDL_RenderGeometry calls since beginFrame.
    int geometryCalls() const { return geometryCalls_; }
    // Upright quads blitted directly (software renderer only) since beginFrame.
    int blitCalls() const { return blitCalls_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    struct UprightQuad {
        Rect screen;  // pixels
        Rect texture; // texture coordinates 0..1
        bool flipX = false;
        bool flipY = false;
        Color4 color;
    };
    static bool asUprightQuad(const Vertex* six, UprightQuad& quad);
    Rect sceneArea() const;
    void blit(Texture* texture, const UprightQuad& quad);
    bool blendFillOffscreen(Rect screen, Color4 color);
    static SDL_FRect targetOf(const UprightQuad& quad);
    static SDL_Rect sourceRect(const Texture& texture, const UprightQuad& quad);
    static SDL_Rect placeOf(const SDL_FRect& target);
    bool ownLoopDraws(const Texture& texture, const UprightQuad& quad, SDL_Rect source) const;
    static bool isPlain(Color4 color);
    bool blendOffscreen(SDL_Texture* copy, SDL_Rect source, const SDL_FRect& target, Color4 color,
                        bool copyOnly, bool flipX, bool flipY);
    bool stretchOffscreen(SDL_Texture* copy, SDL_Rect source, const SDL_FRect& target, Color4 color);
    bool blendTriangleOffscreen(Texture* texture, const Vertex* triangle);
    bool changedPixels(std::vector<PixelRect>& out) const;
    void drawRecordingIn(const std::vector<PixelRect>& areas);
    bool drawsAlikeClipped(Texture* texture, const Vertex* vertices, int count) const;
    SDL_Rect blitClip() const;
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window);
    void flush();
    // With `only`, the frame is drawn within those pixels; the surface holds the rest from the last frame.
    void beginDrawing(const PixelRect* only);
    void drawRecording();
    void endDrawing();
    void drawNow(Texture* texture, const Vertex* vertices, int count);
    void pushClipNow(Rect pixels);
    void popClipNow();
    void settlePendingClear();
    // Whole pixels from the top left corner to the bottom right one, no clip set.
    bool coversSurface(const Rect& pixels) const;
    void applyClip();
    // The copy that holds a picture's texels, and the area of the picture it copies.
    struct PartCopy {
        SDL_Texture* copy = nullptr;
        PixelRect area;
    };
    int partFor(const Texture& texture, PixelRect texels);
    PartCopy copyHolding(Texture& texture, PixelRect texels);
    SDL_Texture* upload(Texture& texture, int part);
    static void fill(SDL_Texture* copy, std::uint32_t format, const Texture& texture, PixelRect area);
    void queueTriangles(Texture* texture, const Vertex* vertices, int count);
    static PixelRect texelsRead(const Texture& texture, const Vertex* vertices, int count);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // owned, off-screen only
    SDL_Window* window_ = nullptr;   // not owned
    float pixelsPerPoint_ = 0;
    bool software_ = false;
    bool clearsEachFrame_ = true;
    PendingClear pendingClear_;
    Color4 clearColor_{0, 0, 0, 255};
    std::vector<Rect> clips_;
    Texture* batchTexture_ = nullptr;
    int batchPart_ = 0;
    std::vector<Vertex> batch_;
    int geometryCalls_ = 0;
    int blitCalls_ = 0;
    std::unordered_set<Texture*> uploads_;
    // Set aside by sceneChanged; the serial tells a texture made later at the same address apart.
    static constexpr int AllParts = -1;
    struct LeftCopy {
        Texture* texture;
        std::uint64_t serial;
        int part;
    };
    std::vector<LeftCopy> leftCopies_;
    // Pictures in parts drawn from outside them, told once each.
    std::unordered_set<std::uint64_t> wholeCopiesReported_;
    bool recording_ = false;
    bool recordingFrame_ = false;
    bool lastFrameKept_ = false;
    FrameRecording frame_;
    FrameRecording lastFrame_;
    Rect lastSceneArea_;
};

} // namespace engine
