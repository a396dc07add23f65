#pragma once

#include <SDL2/SDL.h>
#include <cstdint>
#include <vector>

namespace rendertest {

// SDL's own software renderer on an ARGB8888 surface of its own, with pictures uploaded as the engine
// uploads them (the surface's layout, streaming, blended, linear filtering): what the engine's loops are
// held to, bit for bit.
class SdlReference {
public:
    SdlReference(int width, int height)
        : width_(width), height_(height),
          surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(SDL_CreateSoftwareRenderer(surface_)) {}
    ~SdlReference() {
        for (SDL_Texture* texture : textures_) {
            SDL_DestroyTexture(texture);
        }
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SdlReference(const SdlReference&) = delete;
    SdlReference& operator=(const SdlReference&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }

    // Straight RGBA rows; the texture lives as long as this.
    SDL_Texture* texture(const std::vector<std::uint8_t>& rgba, int width, int height) {
        std::vector<std::uint8_t> argb(rgba.size());
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4,
                          SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4);
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STREAMING, width, height);
        SDL_UpdateTexture(texture, nullptr, argb.data(), width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        textures_.push_back(texture);
        return texture;
    }

    // Straight RGBA rows of the whole surface, top row first.
    std::vector<std::uint8_t> readPixels() const {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
                                      4);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), width_ * 4);
        return out;
    }

private:
    int width_;
    int height_;
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::vector<SDL_Texture*> textures_;
};

} // namespace rendertest
