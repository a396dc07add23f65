#pragma once

#include "render/TextureUpload.h"

#include <cstddef>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

// The copies of one texture that renderers made, hung on Texture::uploaded. A texture may be drawn by
// several renderers (the screen and a render texture), and either side may go first: a dying texture
// tells each renderer to forget it, a dying renderer takes its copies back. A texture copied in parts has
// one copy per part and renderer.
class TextureUploads : public TextureUpload {
public:
    // The texture is dying: each renderer forgets it and its copy is destroyed.
    ~TextureUploads() override;

    using Registry = std::unordered_set<Texture*>;

    // The renderer's copy of the part; `found` tells whether it tried before (a failed upload is not
    // retried).
    static SDL_Texture* find(const Texture& texture, const SDL_Renderer* owner, int part, bool& found);
    // A copy of the part that some other renderer made, if any did.
    static SDL_Texture* findElsewhere(const Texture& texture, const SDL_Renderer* owner, int part);
    static void add(Texture& texture, SDL_Renderer* owner, int part, SDL_Texture* copy, std::size_t bytes,
                    Registry& registry);
    // Destroys the renderer's copy of that part; the caller removes the texture from its registry when
    // the renderer holds no other.
    static void removePart(Texture& texture, const SDL_Renderer* owner, int part);
    // Destroys all the renderer's copies; the caller removes the texture from its registry.
    static void removeOwner(Texture& texture, const SDL_Renderer* owner);
    // The parts the renderer has tried to copy.
    static std::vector<int> partsOf(const Texture& texture, const SDL_Renderer* owner);

private:
    struct Entry {
        SDL_Renderer* owner;
        int part;
        SDL_Texture* copy;
        Registry* registry;
        std::size_t bytes;
    };

    static TextureUploads* of(const Texture& texture);
    static void remove(Texture& texture, const SDL_Renderer* owner, bool allParts, int part);

    Texture* texture_ = nullptr;
    std::vector<Entry> entries_;
};

} // namespace engine
