/*
 * Draws nodes into an off-screen software surface and saves the result as PNG, at once or through
 * the shared background writer. Drawings add up until the surface is cleared. The other drawing
 * and reading methods use the renderer unchecked, so init must have succeeded first.
 */
#include "engine/render/RenderTexture.h"

#include "engine/app/Stage.h"
#include "engine/base/Log.h"
#include "engine/platform/WritableDir.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "render/PictureWriter.h"
#include "render/PngFile.h"

namespace engine {

RenderTexture::RenderTexture() = default;
RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::create(int width, int height) {
    return makeAutoreleased<RenderTexture>(width, height);
}

bool RenderTexture::init(int width, int height) {
    renderer_ = SdlRenderer::createOffscreen(width, height);
    if (!renderer_) {
        return false;
    }
    width_ = width;
    height_ = height;
    // A fixed scale of one pixel per point keeps the view from fitting the layout into the
    // surface, so there are no bars.
    renderer_->setPixelsPerPoint(1);
    renderer_->setClearsEachFrame(false);
    // The renderer starts out opaque black; this makes the untouched pixels transparent.
    renderer_->clear({0, 0, 0, 0});
    return true;
}

void RenderTexture::clear(Color4 color) {
    renderer_->clear(color);
}

void RenderTexture::draw(Node* node) {
    if (!node) {
        return;
    }
    renderer_->beginFrame();
    node->visit(*renderer_, renderer_->designToSurface());
    renderer_->endFrame();
}

void RenderTexture::drawRunningScene() {
    draw(Stage::runningScene());
}

std::string RenderTexture::outputDir() const {
    if (!outputDir_.empty()) {
        return outputDir_;
    }
    WritableDir* writable = Stage::writableDir();
    return writable ? writable->path() : std::string();
}

std::string RenderTexture::pathFor(const std::string& name) const {
    std::string dir = outputDir();
    if (name.empty() || (dir.empty() && name[0] != '/')) {
        Log::error("Picture " + name + " not saved: no folder to write it in");
        return "";
    }
    // An absolute name is used as it is. Otherwise the check above has made sure `dir` is not
    // empty, as back() needs; "/shots" and "a.png" give "/shots/a.png".
    return name[0] == '/' ? name : (dir.back() == '/' ? dir : dir + "/") + name;
}

bool RenderTexture::saveToFile(const std::string& name) {
    std::string path = pathFor(name);
    if (path.empty()) {
        return false;
    }
    std::vector<std::uint8_t> rgba = readPixels();
    return PngFile::writeAtomically(path, width_, height_, rgba.data());
}

void RenderTexture::setSavesInPlace(bool inPlace) {
    // Kept in the shared writer, so it applies to background saves of every render texture;
    // saveToFile does not go through it.
    PictureWriter::shared().setInPlace(inPlace);
}

void RenderTexture::saveToFileInBackground(const std::string& name, std::function<void(bool)> done) {
    std::string path = pathFor(name);
    if (path.empty()) {
        // Without a path, `done` runs before this call returns.
        done(false);
        return;
    }
    // The pixels are read here, before the writer gets them, so later drawing does not change the
    // saved picture.
    PictureWriter::shared().write(path, width_, height_, readPixels(), std::move(done));
}

std::vector<std::uint8_t> RenderTexture::readPixels() {
    return renderer_->readPixels();
}

} // namespace engine
