/*
 * Turns lines of text into a texture in two steps: measure gives the box the text needs, and
 * render draws each line with SDL_ttf and copies its alpha into one image. Both take the height
 * from the same helper, so a box made by measure fits the lines exactly in height. The lines come
 * already split; nothing is wrapped here.
 */
#include "render/TextImage.h"

#include "engine/render/Texture.h"

#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Past this a label is a mistake; its pixels would take hundreds of megabytes.
constexpr int MaxSide = 8192;

// The first line takes the full font height and each further one a line skip: height 20 and skip
// 24 make 68 for three lines.
int textHeight(TTF_Font* font, std::size_t lines) {
    return lines == 0 ? 0 : TTF_FontHeight(font) + TTF_FontLineSkip(font) * static_cast<int>(lines - 1);
}

// Copies the line's coverage into the image; overlapping lines keep the stronger ink.
void blit(SDL_Surface* line, int left, int top, int width, int height, std::vector<std::uint8_t>& rgba) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_RGBA32, 0);
    if (!converted) {
        return;
    }
    SDL_LockSurface(converted);
    // A negative top or left means the text sticks out of the image: with top at -3 the copy
    // starts at the line's row 3. The upper bounds cut the other side, so no write leaves the
    // buffer.
    for (int y = std::max(0, -top); y < converted->h && top + y < height; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(converted->pixels) + converted->pitch * y;
        for (int x = std::max(0, -left); x < converted->w && left + x < width; ++x) {
            std::uint8_t& alpha = rgba[(static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width) +
                                        static_cast<std::size_t>(left + x)) *
                                           4 +
                                       3];
            alpha = std::max(alpha, row[x * 4 + 3]);
        }
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
}

// The result is negative when the text is wider than the room: 120 pixels centred in 100 start at
// -10 and lose 10 on each side.
int offsetFor(int room, int used, HAlign alignment) {
    return alignment == HAlign::Left ? 0 : alignment == HAlign::Center ? (room - used) / 2 : room - used;
}

int offsetFor(int room, int used, VAlign alignment) {
    return alignment == VAlign::Top ? 0 : alignment == VAlign::Center ? (room - used) / 2 : room - used;
}

} // namespace

int TextImage::lineWidth(TTF_Font* font, const std::string& line) {
    int w = 0, h = 0;
    if (line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

Size TextImage::measure(TTF_Font* font, const std::vector<std::string>& lines) {
    int widest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, lineWidth(font, line));
    }
    // Lines that are not empty but measure as zero wide still keep their height; only wholly empty
    // text has no size.
    bool blank = widest == 0 && std::all_of(lines.begin(), lines.end(), [](auto& l) { return l.empty(); });
    return blank ? Size()
                 : Size(static_cast<float>(widest), static_cast<float>(textHeight(font, lines.size())));
}

Texture* TextImage::render(TTF_Font* font, const std::vector<std::string>& lines, Size size, HAlign hAlign,
                           VAlign vAlign) {
    int width = std::clamp(static_cast<int>(std::ceil(size.width)), 0, MaxSide);
    int height = std::clamp(static_cast<int>(std::ceil(size.height)), 0, MaxSide);
    if (width == 0 || height == 0) {
        return nullptr;
    }
    // The colour is white everywhere, even where nothing is drawn, and blit only raises alpha.
    // Dark colour therefore can't bleed into the edges of letters when the texture is filtered.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                                   255);
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = 0;
    }
    int top = offsetFor(height, textHeight(font, lines.size()), vAlign);
    for (const std::string& line : lines) {
        int used = lineWidth(font, line);
        if (used > 0) {
            if (SDL_Surface* drawn =
                    TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255})) {
                blit(drawn, offsetFor(width, used, hAlign), top, width, height, rgba);
                SDL_FreeSurface(drawn);
            }
        }
        // Empty lines move down as well, so blank lines keep their place.
        top += TTF_FontLineSkip(font);
    }
    return Texture::createFromPixels(width, height, std::move(rgba));
}

} // namespace engine
