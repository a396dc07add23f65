#pragma once

namespace engine {

// What a renderer keeps on a texture for its copies of the pixels. The texture owns it and destroys it
// when it dies, so a renderer's copies never outlive the picture they were made from.
class TextureUpload {
public:
    virtual ~TextureUpload() = default;
};

} // namespace engine
