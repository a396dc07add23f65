#include "SceneSheets.h"

#include "LevelRegistry.h"
#include "engine/platform/ResourcePaths.h"
#include "engine/platform/UsableCores.h"
#include "engine/render/TextureCache.h"

void SceneSheets::prefetchFirst(const std::string& resourceDir, int startLevel) {
    engine::ResourcePaths resources(resourceDir);
    engine::TextureCache& cache = engine::TextureCache::shared();
    // The level's own sheet, the larger share of its first frame, decodes beside the common sheet, which
    // the first draw decodes as it copies it part by part: handed over whole, its parts were later copied
    // from memory the first frames had not touched yet, and frames drawing new parts took twice as long.
    if (startLevel >= 0) {
        if (const char* sheet = LevelRegistry::sheetOf(startLevel)) {
            cache.decodeForLaunch(std::string(sheet) + ".png", resources);
        }
    } else {
        cache.decodeForLaunch("main_title.png", resources);
    }
}

void SceneSheets::prefetchLevelSelection() {
    engine::TextureCache::shared().prefetch("level_scene.png");
    engine::TextureCache::shared().prefetch("level_image.png");
}

void SceneSheets::prefetchAbout() {
    engine::TextureCache::shared().prefetch("aboutscene.png");
}

bool SceneSheets::StartScreenGuesses::next() {
    constexpr const char* Guesses[] = {"level_scene.png", "level_image.png", "aboutscene.png"};
    constexpr std::size_t Count = sizeof Guesses / sizeof Guesses[0];
    // Asked of the system once: the guesses tick every frame until they are all started.
    static const int cores = engine::UsableCores::count();
    if (cores < 2) {
        return false;
    }
    // At launch the first tick comes in the first frame, which has the launch's own pictures to finish.
    if (!drawn_) {
        drawn_ = true;
        return true;
    }
    engine::TextureCache& cache = engine::TextureCache::shared();
    if (started_ > 0) {
        engine::Texture* last = cache.isAheadFile(Guesses[started_ - 1]);
        if (last && !last->isDecodeFinished()) {
            return true;
        }
    }
    while (started_ < Count) {
        const char* file = Guesses[started_++];
        // A screen just left keeps what its pictures still hold.
        if (!cache.wasDrawn(file)) {
            cache.prefetchOnGuess(file);
            return started_ < Count;
        }
    }
    return false;
}
