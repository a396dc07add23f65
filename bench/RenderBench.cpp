// Sprites drawn through the engine against the same quads drawn by a bare SDL_RenderGeometry loop, on the
// software renderer at 1340 × 640; and the load of a 2048 × 2048 sheet of 200 frames. The summary at the end
// gives engine time / bare time for each sprite count (goal: at most 1.1); with --benchmark_repetitions=5
// it uses the medians, which a busy machine needs.
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/FrameCache.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int SurfaceWidth = 1340;
constexpr int SurfaceHeight = 640;
constexpr int SpriteSide = 48;

struct SpriteLook {
    float x, y, rotation, scale;
    SDL_Color color;
};

// The same sprites for both sides: rotated, scaled, tinted and half transparent.
std::vector<SpriteLook> looks(int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<SpriteLook> out;
    for (int i = 0; i < count; ++i) {
        auto channel = [&] { return static_cast<Uint8>(128 + 127 * unit(random)); };
        out.push_back({unit(random) * SurfaceWidth, unit(random) * SurfaceHeight, unit(random) * 360,
                       0.5f + unit(random), SDL_Color{channel(), channel(), channel(), 128}});
    }
    return out;
}

std::vector<std::uint8_t> spritePixels() {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < SpriteSide; ++y) {
        for (int x = 0; x < SpriteSide; ++x) {
            bool ring =
                std::abs(std::hypot(x - SpriteSide / 2.0, y - SpriteSide / 2.0) - SpriteSide / 3.0) < 6;
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 5), 200,
                                     static_cast<std::uint8_t>(ring ? 255 : 160)});
        }
    }
    return rgba;
}

void engineSprites(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    Director::get()->setSurfaceSize(SurfaceWidth, SurfaceHeight);
    auto renderer = SdlRenderer::createOffscreen(SurfaceWidth, SurfaceHeight);
    RefPtr<Scene> scene(Scene::create());
    SpriteFrame* frame = SpriteFrame::createWholeTexture(
        Texture::createFromPixels(SpriteSide, SpriteSide, spritePixels()), "ring");
    for (const SpriteLook& look : looks(count)) {
        Sprite* sprite = Sprite::fromSpriteFrame(frame);
        sprite->setPosition(look.x, SurfaceHeight - look.y);
        sprite->setRotation(look.rotation);
        sprite->setScale(look.scale);
        sprite->setColor({look.color.r, look.color.g, look.color.b});
        sprite->setOpacity(look.color.a);
        scene->addChild(sprite);
    }
    AutoreleasePool::shared().drain();
    for (auto _ : state) {
        renderer->beginFrame();
        scene->visit(*renderer, renderer->designToSurface());
        renderer->endFrame();
    }
    state.counters["calls"] = renderer->geometryCalls();
    scene->removeAllChildren();
}

// What a program without the engine would write: each quad's corners from its transform, one call each.
void bareLoop(benchmark::State& state, bool oneCall) {
    int count = static_cast<int>(state.range(0));
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, SurfaceWidth, SurfaceHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, SpriteSide, SpriteSide);
    std::vector<std::uint8_t> pixels = spritePixels();
    SDL_UpdateTexture(texture, nullptr, pixels.data(), SpriteSide * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear); // as the engine uploads it
    std::vector<SpriteLook> sprites = looks(count);
    std::vector<SDL_Vertex> vertices(6 * static_cast<std::size_t>(count));
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < count; ++i) {
            const SpriteLook& look = sprites[static_cast<std::size_t>(i)];
            float radians = look.rotation * 3.14159265f / 180;
            float half = SpriteSide * look.scale / 2;
            float c = std::cos(radians) * half;
            float s = std::sin(radians) * half;
            // Screen y is down, so a clockwise turn is a positive angle here.
            SDL_FPoint corner[4] = {{look.x - c + s, look.y - s - c},
                                    {look.x + c + s, look.y + s - c},
                                    {look.x + c - s, look.y + s + c},
                                    {look.x - c - s, look.y - s + c}};
            SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            SDL_Vertex* quad = &vertices[6 * static_cast<std::size_t>(i)];
            const int order[6] = {3, 2, 1, 3, 1, 0};
            for (int k = 0; k < 6; ++k) {
                quad[k] = SDL_Vertex{corner[order[k]], look.color, uv[order[k]]};
            }
            if (!oneCall) {
                SDL_RenderGeometry(renderer, texture, quad, 6, nullptr, 0);
            }
        }
        if (oneCall) {
            SDL_RenderGeometry(renderer, texture, vertices.data(), 6 * count, nullptr, 0);
        }
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

void bareSprites(benchmark::State& state) {
    bareLoop(state, false);
}
void bareSpritesOneCall(benchmark::State& state) {
    bareLoop(state, true);
}

// A 2048 × 2048 sheet of 200 frames of 136 × 136 (some stored turned), written once.
std::string makeSheet() {
    static std::string folder;
    if (!folder.empty()) {
        return folder;
    }
    folder = (std::filesystem::temp_directory_path() / "wobblix-render-bench").string();
    std::filesystem::create_directories(folder);
    constexpr int Side = 2048;
    constexpr int Cell = 136;
    constexpr int PerRow = Side / Cell;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(Side) * Side * 4);
    std::mt19937 random(3);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        std::uint32_t noise = random();
        rgba[i] = static_cast<std::uint8_t>(noise);
        rgba[i + 1] = static_cast<std::uint8_t>((i / 4 % Side) / 8);
        rgba[i + 2] = static_cast<std::uint8_t>((i / 4 / Side) / 8);
        rgba[i + 3] = (noise >> 8) % 4 == 0 ? 0 : 255;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), Side, Side, 32, Side * 4, SDL_PIXELFORMAT_RGBA32);
    IMG_SavePNG(surface, (folder + "/bench_sheet.png").c_str());
    SDL_FreeSurface(surface);
    std::ofstream plist(folder + "/bench_sheet.plist");
    plist
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (int i = 0; i < 200; ++i) {
        int x = i % PerRow * Cell;
        int y = i / PerRow * Cell;
        plist << "<key>frame" << i << ".png</key><dict><key>frame</key><string>{{" << x << "," << y << "},{"
              << Cell << "," << Cell - 8
              << "}}</string><key>offset</key><string>{1,-2}</string><key>rotated</key>"
              << (i % 3 == 0 ? "<true/>" : "<false/>") << "<key>sourceSize</key><string>{" << Cell + 4 << ","
              << Cell << "}</string></dict>";
    }
    plist << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
             "<string>bench_sheet.png</string><key>size</key><string>{2048,2048}</string></dict></dict></"
             "plist>";
    return folder;
}

void sheetLoad(benchmark::State& state) {
    Director::get()->services().resourceDir = makeSheet();
    for (auto _ : state) {
        bool added = FrameCache::shared().addSheet("bench_sheet.plist");
        benchmark::DoNotOptimize(added);
        // Pictures are decoded on first use; a sheet counts as loaded once it could be drawn from.
        SpriteFrame* last = FrameCache::shared().frame("frame199.png");
        benchmark::DoNotOptimize(last ? last->texture()->pixels().data() : nullptr);
        state.PauseTiming();
        if (!added || !FrameCache::shared().frame("frame199.png")) {
            state.SkipWithError("the sheet did not load");
            break;
        }
        FrameCache::shared().removeSheet("bench_sheet.plist");
        AutoreleasePool::shared().drain();
        TextureCache::shared().removeUnused();
        state.ResumeTiming();
    }
}

BENCHMARK(engineSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(bareSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(bareSpritesOneCall)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK(sheetLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// Keeps each run's time so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions, the median stands for the benchmark.
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            std::string name = run.run_name.function_name + "/" + run.run_name.args;
            if (!run.error_occurred &&
                (median || (run.run_type == Run::RT_Iteration && !medians_.count(name)))) {
                times_[name] = run.GetAdjustedRealTime();
                if (median) {
                    medians_.insert(name);
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* count : {"1000", "10000"}) {
            std::string suffix = std::string("/") + count;
            double engine = times_["engineSprites" + suffix];
            double bare = times_["bareSprites" + suffix];
            double oneCall = times_["bareSpritesOneCall" + suffix];
            if (engine > 0 && bare > 0) {
                std::printf("%s sprites: engine %.2f ms, bare loop %.2f ms (one call %.2f ms): engine / bare "
                            "= %.3f\n",
                            count, engine, bare, oneCall, engine / bare);
            }
        }
    }

private:
    std::map<std::string, double> times_;
    std::set<std::string> medians_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / "wobblix-render-bench");
    return 0;
}
