#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;
class SdlRenderer;

// An off-screen picture that nodes are drawn into, one design point per pixel, and that can be saved as a
// PNG. It starts transparent and keeps what is drawn until cleared.
class RenderTexture : public Ref {
public:
    // Null (logged) for sizes no surface can have.
    static RenderTexture* create(int width, int height);
    bool init(int width, int height);
    ~RenderTexture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    void clear(Color4 color);
    // Draws the node and its subtree as if its parent were the picture.
    void draw(Node* node);
    void drawRunningScene();

    // Where saveToFile writes; the director's writable directory unless set.
    void setOutputDir(const std::string& dir) { outputDir_ = dir; }
    std::string outputDir() const;
    // Writes the picture as a PNG named `name` in the output directory (temp file, then rename).
    bool saveToFile(const std::string& name);
    // As saveToFile, but encoded and written on a worker from a copy of the pixels taken now; `done` runs
    // on the frames' thread at the start of the frame after the file is whole on disk (or failed).
    void saveToFileInBackground(const std::string& name, std::function<void(bool)> done);
    // Deterministic runs (the headless runner, tests) save in place: the file and `done` within the call.
    static void setSavesInPlace(bool inPlace);
    // Straight RGBA rows, top row first.
    std::vector<std::uint8_t> readPixels();

    RenderTexture();

private:
    std::string pathFor(const std::string& name) const;

    std::unique_ptr<SdlRenderer> renderer_;
    std::string outputDir_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace engine
