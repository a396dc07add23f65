#pragma once

#include "engine/render/PixelRect.h"
#include "render/TextureUploads.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Node;
class Texture;

// One renderer's copies of pictures (SDL textures made from a Texture's pixels, whole or one part each),
// and their freeing as screens are left. A copy of a picture no sprite of the running scene shows is "left":
// set aside at the scene change, freed as the next frame starts, or sooner if a new copy needs its room.
class PictureCopies {
public:
    // The copy that holds a picture's texels, and the area of the picture it copies.
    struct PartCopy {
        SDL_Texture* copy = nullptr;
        PixelRect area;
    };

    // format: the layout copies are made in; streaming: whether our own loops read them back.
    PictureCopies(SDL_Renderer* renderer, std::uint32_t format, bool streaming);
    // Destroys every copy, before its renderer goes.
    void releaseAll();

    // The part of the picture whose copy holds the texels (its whole copy when none does, logged once).
    int partFor(const Texture& texture, PixelRect texels);
    PartCopy holding(Texture& texture, PixelRect texels);
    // The part's copy, made on first use; null when it cannot be made (tried once).
    SDL_Texture* copyOf(Texture& texture, int part);

    // The copies of pictures read from files that no sprite of the scene shows are left, but for pictures
    // shown everywhere and the one decoded ahead; so are the copies of parts apart its sprites do not show.
    void sceneEntered(const Node& scene);
    void dropLeft();
    // Makes the copy of the picture decoded ahead, if it fits within PictureMemory::AheadBudget beside the
    // pictures in memory; otherwise the first frame that draws it makes it.
    void prepare(Texture& texture);
    // Makes the copy of the part holding the texels, if it fits within the budget and none was tried; a
    // picture in parts whose parts do not hold the texels is left to its first draw. True when it made one.
    bool prepareCopy(Texture& texture, PixelRect texels);

private:
    static void fill(SDL_Texture* copy, std::uint32_t format, const Texture& texture, PixelRect area);
    bool fillFromElsewhere(SDL_Texture* copy, const Texture& texture, int part, PixelRect area) const;

    SDL_Renderer* renderer_;
    std::uint32_t format_;
    bool streaming_;
    TextureUploads::Registry uploads_;
    // The serial tells a texture made later at the same address apart.
    static constexpr int AllParts = -1;
    struct LeftCopy {
        Texture* texture;
        std::uint64_t serial;
        int part;
    };
    std::vector<LeftCopy> leftCopies_;
    // Pictures in parts drawn from outside them, told once each.
    std::unordered_set<std::uint64_t> wholeCopiesReported_;
};

} // namespace engine
