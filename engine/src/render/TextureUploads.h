#pragma once

#include "engine/render/TextureUpload.h"

#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

// The copies of one texture that renderers made, hung on Texture::uploaded. A texture may be drawn by
// several renderers (the screen and a render texture), and either side may go first: a dying texture
// tells each renderer to forget it, a dying renderer takes its copies back.
class TextureUploads : public TextureUpload {
public:
    // The texture is dying: each renderer forgets it and its copy is destroyed.
    ~TextureUploads() override;

    using Registry = std::unordered_set<Texture*>;

    // The renderer's copy; `found` tells whether it tried before (a failed upload is not retried).
    static SDL_Texture* find(const Texture& texture, const SDL_Renderer* owner, bool& found);
    static void add(Texture& texture, SDL_Renderer* owner, SDL_Texture* copy, Registry& registry);
    // Destroys the renderer's copy; the caller removes the texture from its registry.
    static void removeOwner(Texture& texture, const SDL_Renderer* owner);

private:
    struct Entry {
        SDL_Renderer* owner;
        SDL_Texture* copy;
        Registry* registry;
        std::size_t bytes;
    };

    static TextureUploads* of(const Texture& texture);

    Texture* texture_ = nullptr;
    std::vector<Entry> entries_;
};

} // namespace engine
