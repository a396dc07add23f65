/*
 * Loads an image once, in the constructor, and then hands out single pixels by position.
 */
#pragma once

#include <SDL_image.h>
#include <string>

struct Rgb {
    int r = 0, g = 0, b = 0;
    int brightness() const { return (r + g + b) / 3; }
};

// A screenshot of the running frame, read back through SDL_image; y counts from the bottom like the game.
class Shot {
public:
    // Conversion to RGBA32 fixes the byte order that at() relies on, whatever the file's own
    // format; a failed load or conversion leaves surface_ null, so ok() must hold before a size or
    // pixel is read.
    explicit Shot(const std::string& path) : surface_(IMG_Load(path.c_str())) {
        if (surface_) {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(surface_);
            surface_ = rgba;
        }
    }
    ~Shot() { SDL_FreeSurface(surface_); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // Nothing is clamped, so both coordinates must lie inside the image; at height 640,
    // yFromBottom 0 reads row 639.
    Rgb at(int x, int yFromBottom) const {
        int y = surface_->h - 1 - yFromBottom;
        const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* surface_;
};
