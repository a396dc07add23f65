#pragma once

#include "engine/render/PixelRect.h"
#include "engine/render/Renderer.h"
#include "engine/render/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

class CoveredDrawings;
class FrameRedraw;
class PictureCopies;
class SurfaceTarget;
struct UprightQuad;

// The renderer on SDL2: in a window, or with the software renderer on an off-screen surface, which needs
// no display. Consecutive triangles of one texture go to SDL in one SDL_RenderGeometry call; in software,
// upright quads are blitted and turned pictures drawn by our own loops where they can (SurfaceTarget).
// Pictures are drawn from this renderer's copies of them (PictureCopies).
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
    // drawn (FrameRedraw).
    void beginFrame() override;
    void endFrame() override;
    void setLayout(Size layout) override { layout_ = layout; }
    // Pixels per design point, whatever the layout, from the bottom-left corner.
    void setPixelsPerPoint(float scale) { pixelsPerPoint_ = scale; }
    // Where design points land on the output now.
    View view() const;
    Affine designToSurface() const override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int count) override;
    void pushClip(Rect pixels) override;
    void popClip() override;

    // The copies of pictures no sprite of the entered scene shows are left (a screen left takes its
    // pictures with it), but for pictures shown everywhere; such a picture is copied again if drawn later.
    // Left copies are freed as the next frame starts, or before a new copy that needs their room.
    void frameStarting() override;
    void sceneEntered(const Node* scene) override;
    // Makes the copy of the picture the texture cache decoded ahead, if it fits within
    // PictureMemory::AheadBudget beside the pictures in memory; otherwise the first frame that draws it does.
    void frameDrawn() override;
    bool prepareCopy(Texture& texture, PixelRect texels) override;

    // Output size in pixels.
    int width() const;
    int height() const;
    // Whether beginFrame clears to the clear colour (a render texture keeps what it drew).
    void setClearsEachFrame(bool clears);
    void setClearColor(Color4 color);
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
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window);
    Rect sceneArea() const;
    void blit(Texture* texture, const UprightQuad& quad);
    bool ownLoopDraws(const Texture& texture, const UprightQuad& quad) const;
    bool blendTriangleOffscreen(Texture* texture, const Vertex* triangle);
    bool drawsAlikeClipped(Texture* texture, const Vertex* vertices, int count) const;
    bool replacesPixels(Texture* texture, const Vertex* vertices, int count, const Rect& clip,
                        PixelRect area) const;
    bool quadReplaces(Texture* texture, const UprightQuad& quad, const Rect& clip, PixelRect area) const;
    CoveredDrawings coveredDrawings() const;
    void flush();
    // With `only`, the frame is drawn within those pixels; the surface holds the rest from the last frame.
    void beginDrawing(const PixelRect* only);
    void drawRecording();
    void drawRecordingIn(const std::vector<PixelRect>& areas);
    void endDrawing();
    void drawNow(Texture* texture, const Vertex* vertices, int count);
    void pushClipNow(Rect pixels);
    void popClipNow();
    void queueTriangles(Texture* texture, const Vertex* vertices, int count);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // owned, off-screen only
    SDL_Window* window_ = nullptr;   // not owned
    bool software_ = false;
    bool clearsEachFrame_ = true;
    Size layout_;
    float pixelsPerPoint_ = 0;
    std::unique_ptr<SurfaceTarget> target_;
    std::unique_ptr<PictureCopies> copies_;
    std::unique_ptr<FrameRedraw> frames_;
    // Triangles of one texture (and one part of it) waiting to go to SDL together.
    Texture* batchTexture_ = nullptr;
    int batchPart_ = 0;
    std::vector<Vertex> batch_;
    int geometryCalls_ = 0;
    int blitCalls_ = 0;
};

} // namespace engine
