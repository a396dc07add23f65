// screenshot_check FILE...: fails unless every PNG reads and shows a picture (not one flat colour).
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Texture.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

// A drawn screen has many colours; a blank or a bare clear colour has one or two.
constexpr std::size_t FewestColours = 32;

bool showsAPicture(const char* path) {
    std::string error;
    engine::Texture* texture = engine::Texture::readFile(path, error);
    if (!texture) {
        std::fprintf(stderr, "%s: %s\n", path, error.c_str());
        return false;
    }
    const auto& pixels = texture->pixels();
    std::set<unsigned> colours;
    for (std::size_t i = 0; i + 3 < pixels.size() && colours.size() < FewestColours; i += 4 * 7) {
        colours.insert(static_cast<unsigned>(pixels[i]) << 16 | static_cast<unsigned>(pixels[i + 1]) << 8 |
                       pixels[i + 2]);
    }
    std::printf("%s: %dx%d, %zu or more colours\n", path, texture->width(), texture->height(),
                colours.size());
    return colours.size() >= FewestColours;
}

} // namespace

int main(int argc, char** argv) {
    bool ok = argc > 1;
    for (int i = 1; i < argc; ++i) {
        ok = showsAPicture(argv[i]) && ok;
    }
    engine::AutoreleasePool::shared().drain();
    return ok ? 0 : 1;
}
