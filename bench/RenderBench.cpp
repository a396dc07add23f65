// Sprites drawn through the engine against a bare program drawing the same sprites straight with SDL, on
// the software renderer at 1340 × 640; and the load of a 2048 × 2048 sheet of 200 frames.
//
// Two families of cases (and the pixel loops alone, at the end):
// - upright: what the game draws almost everywhere. Unturned, unscaled, untinted sprites of straight-alpha
//   art (wholly clear or wholly solid pixels but for a one-pixel soft edge), small (48 px: 10, 100, 1000)
//   and large (400 px: 1, 5, 20), taken from a sheet of two frames. The engine draws them through a scene
//   (beginFrame, visit, endFrame), which sends them down its upright-quad blit; the bare program clears and
//   SDL_RenderCopy-s the same texture regions to the same places on its own ARGB8888 surface.
// - turned: rotated, scaled, tinted, half transparent sprites through the triangle path, against a bare
//   loop that puts the same quads into one SDL_RenderGeometry call, as the engine batches them.
//
// Fairness. On a busy machine the load changes from one second to the next, so an engine benchmark and a
// bare one run one after the other, seconds apart, can differ by more than the two programs do; entries
// registered in turn per repetition would still stand half a second apart. Here every benchmark iteration
// draws one engine frame and one bare frame, each timed on its own, so both sides see the same machine
// within a frame of each other; which side goes first alternates, so neither always finds the caches
// warmed (or spoilt) by the other. The reported time is the pair's; the counters give each side's
// mean frame and their ratio, and the summary at the end prints the ratios (with --benchmark_repetitions,
// the median over the repetitions) and the difference in microseconds, which the clear both sides pay
// does not dilute. Nothing fixes the iteration count: --benchmark_min_time decides.
//
// Every frame moves every sprite one pixel right and down (wrapping round the screen), the same on both
// sides: the engine skips a frame identical to the last one, so a still scene would measure nothing.
// Moving the sprites (setPosition) is the game's own work and stays outside the timed part, as does the
// bare program's placing; both sides clear the surface each frame. After the run the two surfaces are
// compared: `differing_px` counts the pixels where the engine drew otherwise than SDL (0 on the upright
// path: its blit must give SDL's bits).
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/FrameCache.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SheetPlist.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "render/AlphaBlend.h"
#include "render/ModulatedBlend.h"
#include "render/StretchBlend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int SurfaceWidth = 1340;
constexpr int SurfaceHeight = 640;
constexpr int FramesInSheet = 2;
constexpr int TurnedSide = 48;

// One sprite as both sides draw it. The centre is in surface pixels, y down; at frame f it stands f pixels
// right and down of its start, wrapped so that it leaves one edge wholly and comes back at the other.
struct SpriteLook {
    int x = 0, y = 0;
    int frame = 0; // which picture of the sheet
    float rotation = 0, scale = 1;
    SDL_Color color{255, 255, 255, 255};
};

struct Centre {
    float x, y;
};

Centre centreAt(const SpriteLook& look, int side, int frame) {
    auto wrap = [side, frame](int start, int length) {
        return static_cast<float>((start + frame) % (length + side) - side / 2);
    };
    return {wrap(look.x, SurfaceWidth), wrap(look.y, SurfaceHeight)};
}

std::vector<SpriteLook> uprightLooks(int count, int side) {
    std::mt19937 random(11);
    std::vector<SpriteLook> out;
    for (int i = 0; i < count; ++i) {
        SpriteLook look;
        look.x = static_cast<int>(random() % static_cast<unsigned>(SurfaceWidth + side));
        look.y = static_cast<int>(random() % static_cast<unsigned>(SurfaceHeight + side));
        look.frame = i % FramesInSheet;
        out.push_back(look);
    }
    return out;
}

std::vector<SpriteLook> turnedLooks(int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<SpriteLook> out;
    for (int i = 0; i < count; ++i) {
        auto channel = [&] { return static_cast<Uint8>(128 + 127 * unit(random)); };
        SpriteLook look;
        look.x = static_cast<int>(unit(random) * SurfaceWidth);
        look.y = static_cast<int>(unit(random) * SurfaceHeight);
        look.frame = i % FramesInSheet;
        look.rotation = unit(random) * 360;
        look.scale = 0.5f + unit(random);
        look.color = SDL_Color{channel(), channel(), channel(), 128};
        out.push_back(look);
    }
    return out;
}

// A sheet of FramesInSheet pictures of side × side, side by side, straight RGBA: each a solid disc with a
// clear hole, clear around it, and a one-pixel soft edge, as the game's art is drawn.
std::vector<std::uint8_t> sheetPixels(int side) {
    int width = side * FramesInSheet;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(side) * 4);
    double outer = side / 2.0 - 1;
    double hole = side / 6.0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < width; ++x) {
            int frame = x / side;
            double distance = std::hypot(x % side + 0.5 - side / 2.0, y + 0.5 - side / 2.0);
            double cover = std::clamp(std::min(outer - distance, distance - hole) + 0.5, 0.0, 1.0);
            std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(frame ? 230 : x * 255 / width);
            pixel[1] = static_cast<std::uint8_t>(y * 255 / side);
            pixel[2] = static_cast<std::uint8_t>(frame ? 60 : 200);
            pixel[3] = static_cast<std::uint8_t>(std::lround(cover * 255));
        }
    }
    return rgba;
}

// One side of a pair: moves its sprites to a frame's places, then draws that frame (the timed part).
class Drawing {
public:
    virtual ~Drawing() = default;
    virtual void moveTo(int frame) = 0;
    virtual void draw() = 0;
    // The surface as straight RGBA rows.
    virtual std::vector<std::uint8_t> picture() = 0;
};

class EngineDrawing : public Drawing {
public:
    EngineDrawing(const std::vector<SpriteLook>& looks, int side) : looks_(looks), side_(side) {
        Director::get()->setSurfaceSize(SurfaceWidth, SurfaceHeight);
        renderer_ = SdlRenderer::createOffscreen(SurfaceWidth, SurfaceHeight);
        scene_ = RefPtr<Scene>(Scene::create());
        Texture* sheet = Texture::createFromPixels(side * FramesInSheet, side, sheetPixels(side));
        std::vector<SpriteFrame*> frames;
        for (int i = 0; i < FramesInSheet; ++i) {
            Rect rect(static_cast<float>(i * side), 0, static_cast<float>(side), static_cast<float>(side));
            Size size(static_cast<float>(side), static_cast<float>(side));
            frames.push_back(SpriteFrame::create(sheet, rect, false, Point(0, 0), size, "art"));
        }
        for (const SpriteLook& look : looks_) {
            Sprite* sprite = Sprite::fromSpriteFrame(frames[static_cast<std::size_t>(look.frame)]);
            sprite->setRotation(look.rotation);
            sprite->setScale(look.scale);
            sprite->setColor({look.color.r, look.color.g, look.color.b});
            sprite->setOpacity(look.color.a);
            scene_->addChild(sprite);
            sprites_.push_back(sprite);
        }
        AutoreleasePool::shared().drain();
    }
    ~EngineDrawing() override { scene_->removeAllChildren(); }

    void moveTo(int frame) override {
        for (std::size_t i = 0; i < sprites_.size(); ++i) {
            Centre centre = centreAt(looks_[i], side_, frame);
            sprites_[i]->setPosition(centre.x, SurfaceHeight - centre.y);
        }
    }

    void draw() override {
        renderer_->beginFrame();
        scene_->visit(*renderer_, renderer_->designToSurface());
        renderer_->endFrame();
    }

    std::vector<std::uint8_t> picture() override { return renderer_->readPixels(); }
    int blitCalls() const { return renderer_->blitCalls(); }
    int geometryCalls() const { return renderer_->geometryCalls(); }

private:
    std::vector<SpriteLook> looks_;
    int side_;
    std::unique_ptr<SdlRenderer> renderer_;
    RefPtr<Scene> scene_;
    std::vector<Sprite*> sprites_; // held by the scene
};

// What a program without the engine would set up: a software renderer on an ARGB8888 surface and the sheet
// uploaded in the surface's layout, blended, filtered as the engine uploads it.
class BareDrawing : public Drawing {
public:
    explicit BareDrawing(int side) : side_(side) {
        surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, SurfaceWidth, SurfaceHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        int width = side * FramesInSheet;
        texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, side);
        std::vector<std::uint8_t> rgba = sheetPixels(side);
        std::vector<std::uint8_t> argb(rgba.size());
        SDL_ConvertPixels(width, side, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4,
                          SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4);
        SDL_UpdateTexture(texture_, nullptr, argb.data(), width * 4);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    }
    ~BareDrawing() override {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    BareDrawing(const BareDrawing&) = delete;
    BareDrawing& operator=(const BareDrawing&) = delete;

    std::vector<std::uint8_t> picture() override {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(SurfaceWidth) * SurfaceHeight * 4);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), SurfaceWidth * 4);
        return rgba;
    }

protected:
    void clear() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }

    int side_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

// One SDL_RenderCopy per sprite, its frame's region of the sheet to its place.
class BareUprightDrawing : public BareDrawing {
public:
    BareUprightDrawing(const std::vector<SpriteLook>& looks, int side)
        : BareDrawing(side), looks_(looks), places_(looks.size()) {}

    void moveTo(int frame) override {
        for (std::size_t i = 0; i < looks_.size(); ++i) {
            Centre centre = centreAt(looks_[i], side_, frame);
            places_[i] = SDL_Rect{static_cast<int>(centre.x) - side_ / 2,
                                  static_cast<int>(centre.y) - side_ / 2, side_, side_};
        }
    }

    void draw() override {
        clear();
        for (std::size_t i = 0; i < looks_.size(); ++i) {
            SDL_Rect source{looks_[i].frame * side_, 0, side_, side_};
            SDL_RenderCopy(renderer_, texture_, &source, &places_[i]);
        }
        SDL_RenderFlush(renderer_);
    }

private:
    std::vector<SpriteLook> looks_;
    std::vector<SDL_Rect> places_;
};

// Each quad's corners from its transform, all quads in one SDL_RenderGeometry call.
class BareTurnedDrawing : public BareDrawing {
public:
    BareTurnedDrawing(const std::vector<SpriteLook>& looks, int side)
        : BareDrawing(side), looks_(looks), vertices_(6 * looks.size()) {}

    void moveTo(int frame) override {
        for (std::size_t i = 0; i < looks_.size(); ++i) {
            placeQuad(looks_[i], centreAt(looks_[i], side_, frame), &vertices_[6 * i]);
        }
    }

    void draw() override {
        clear();
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), nullptr,
                           0);
        SDL_RenderFlush(renderer_);
    }

private:
    void placeQuad(const SpriteLook& look, Centre centre, SDL_Vertex* quad) const {
        float radians = look.rotation * 3.14159265f / 180;
        float half = static_cast<float>(side_) * look.scale / 2;
        float c = std::cos(radians) * half;
        float s = std::sin(radians) * half;
        // Screen y is down, so a clockwise turn is a positive angle here.
        SDL_FPoint corner[4] = {{centre.x - c + s, centre.y - s - c},
                                {centre.x + c + s, centre.y + s - c},
                                {centre.x + c - s, centre.y + s + c},
                                {centre.x - c - s, centre.y - s + c}};
        float left = static_cast<float>(look.frame) / FramesInSheet;
        float right = static_cast<float>(look.frame + 1) / FramesInSheet;
        SDL_FPoint uv[4] = {{left, 0}, {right, 0}, {right, 1}, {left, 1}};
        const int order[6] = {3, 2, 1, 3, 1, 0};
        for (int k = 0; k < 6; ++k) {
            quad[k] = SDL_Vertex{corner[order[k]], look.color, uv[order[k]]};
        }
    }

    std::vector<SpriteLook> looks_;
    std::vector<SDL_Vertex> vertices_;
};

double secondsToDraw(Drawing& drawing) {
    auto start = std::chrono::steady_clock::now();
    drawing.draw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int differingPixels(Drawing& a, Drawing& b) {
    std::vector<std::uint8_t> first = a.picture();
    std::vector<std::uint8_t> second = b.picture();
    int count = 0;
    for (std::size_t i = 0; i + 3 < first.size() && i + 3 < second.size(); i += 4) {
        count += !std::equal(first.begin() + static_cast<std::ptrdiff_t>(i),
                             first.begin() + static_cast<std::ptrdiff_t>(i + 4),
                             second.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return count;
}

// One engine frame and one bare frame per iteration, in alternating order, each timed on its own.
void drawPairs(benchmark::State& state, EngineDrawing& engine, Drawing& bare) {
    double engineSeconds = 0;
    double bareSeconds = 0;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        engine.moveTo(frame);
        bare.moveTo(frame);
        double engineTime = 0;
        double bareTime = 0;
        if (frame % 2 == 0) {
            engineTime = secondsToDraw(engine);
            bareTime = secondsToDraw(bare);
        } else {
            bareTime = secondsToDraw(bare);
            engineTime = secondsToDraw(engine);
        }
        engineSeconds += engineTime;
        bareSeconds += bareTime;
        state.SetIterationTime(engineTime + bareTime);
    }
    using benchmark::Counter;
    state.counters["engine_us"] = Counter(engineSeconds * 1e6, Counter::kAvgIterations);
    state.counters["bare_us"] = Counter(bareSeconds * 1e6, Counter::kAvgIterations);
    state.counters["ratio"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0;
    state.counters["blits"] = engine.blitCalls();
    state.counters["geometry_calls"] = engine.geometryCalls();
    state.counters["differing_px"] = differingPixels(engine, bare);
}

void upright(benchmark::State& state) {
    int side = static_cast<int>(state.range(0));
    std::vector<SpriteLook> looks = uprightLooks(static_cast<int>(state.range(1)), side);
    EngineDrawing engine(looks, side);
    BareUprightDrawing bare(looks, side);
    drawPairs(state, engine, bare);
}

void turned(benchmark::State& state) {
    std::vector<SpriteLook> looks = turnedLooks(static_cast<int>(state.range(0)));
    EngineDrawing engine(looks, TurnedSide);
    BareTurnedDrawing bare(looks, TurnedSide);
    drawPairs(state, engine, bare);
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
    Director::get()->services().resources = ResourcePaths(makeSheet());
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

// Every sheet a folder holds (WOBBLIX_BENCH_SHEETS, else the built resources), loaded and decoded as a level
// entry would: the cost of the pictures' file format.
void allSheetsLoad(benchmark::State& state) {
    const char* chosen = std::getenv("WOBBLIX_BENCH_SHEETS");
    std::string folder = chosen ? chosen : WOBBLIX_RESOURCE_DIR;
    std::vector<std::string> plists;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".plist") {
            plists.push_back(entry.path().filename().string());
        }
    }
    Director::get()->services().resources = ResourcePaths(folder);
    for (auto _ : state) {
        for (const std::string& plist : plists) {
            if (!FrameCache::shared().addSheet(plist)) {
                state.SkipWithError(("could not load " + plist).c_str());
                return;
            }
            auto layout = loadSheetPlist(folder + "/" + plist);
            SpriteFrame* first = layout && !layout->frames.empty()
                                     ? FrameCache::shared().frame(layout->frames.front().name)
                                     : nullptr;
            benchmark::DoNotOptimize(first ? first->texture()->pixels().data() : nullptr);
        }
        state.PauseTiming();
        for (const std::string& plist : plists) {
            FrameCache::shared().removeSheet(plist);
        }
        AutoreleasePool::shared().drain();
        TextureCache::shared().removeUnused();
        state.ResumeTiming();
    }
    state.counters["sheets"] = static_cast<double>(plists.size());
}

// The software renderer's own loops alone, straight on a 1340 × 640 ARGB surface: the won dialog's "+10"
// coin label (90 × 73, mostly clear) grown six times as it flies in, untouched and faded; and a whole-screen
// opaque picture faded over the screen, as a level's sky fades.
struct KernelSurface {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(SurfaceWidth * SurfaceHeight, 0xFF3060A0u);
    StretchBlend::Surface view() { return {pixels.data(), SurfaceWidth, SurfaceWidth, SurfaceHeight}; }
};

// A plus, a one and a nought in solid strokes with soft edges on clear pixels, as a text's picture is.
std::vector<std::uint32_t> coinLabel(int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    auto stroke = [](double distance) { return std::clamp(3.5 - distance, 0.0, 1.0); };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double px = x + 0.5, py = y + 0.5;
            double plus = std::min(std::max(std::abs(px - 16), std::abs(py - 36) - 10),
                                   std::max(std::abs(py - 36), std::abs(px - 16) - 10));
            double one = std::max(std::abs(px - 44), std::abs(py - 36) - 24);
            double nought = std::abs(std::hypot((px - 70) / 12, (py - 36) / 24) - 1) * 14;
            double cover = std::max({stroke(plus), stroke(one), stroke(nought)});
            auto alpha = static_cast<std::uint32_t>(std::lround(cover * 255));
            pixels[static_cast<std::size_t>(y * width + x)] = alpha << 24 | 0xFFD040u;
        }
    }
    return pixels;
}

void stretchedLabel(benchmark::State& state) {
    constexpr int LabelWidth = 90, LabelHeight = 73, Scale = 6;
    std::vector<std::uint32_t> label = coinLabel(LabelWidth, LabelHeight);
    LinearStretch::Picture picture{label.data(), LabelWidth, LabelWidth, LabelHeight};
    KernelSurface surface;
    Color4 color = state.range(0) == 255 ? Color4{255, 255, 255, 255}
                                         : Color4{255, 255, 255, static_cast<std::uint8_t>(state.range(0))};
    SDL_Rect place{400, 100, LabelWidth * Scale, LabelHeight * Scale};
    for (auto _ : state) {
        StretchBlend::blend(picture, {0, 0, LabelWidth, LabelHeight}, place,
                            {0, 0, SurfaceWidth, SurfaceHeight}, surface.view(), color);
        benchmark::ClobberMemory();
    }
}

void fadedScreen(benchmark::State& state) {
    KernelSurface sky;
    for (std::size_t i = 0; i < sky.pixels.size(); ++i) {
        sky.pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    }
    KernelSurface screen;
    Color4 fade{255, 255, 255, static_cast<std::uint8_t>(state.range(0))};
    for (auto _ : state) {
        for (int y = 0; y < SurfaceHeight; ++y) {
            std::size_t row = static_cast<std::size_t>(y) * SurfaceWidth;
            ModulatedBlend::blendRow(sky.pixels.data() + row, screen.pixels.data() + row, SurfaceWidth, fade);
        }
        benchmark::ClobberMemory();
    }
}

// A whole-screen picture of flat art, discs with holes tiled on clear pixels, laid over the screen
// untouched: mostly runs of clear and solid pixels, as a level's foreground.
void flatArtScreen(benchmark::State& state) {
    constexpr int Side = 400;
    std::vector<std::uint8_t> disc = sheetPixels(Side);
    KernelSurface art;
    for (int y = 0; y < SurfaceHeight; ++y) {
        for (int x = 0; x < SurfaceWidth; ++x) {
            const std::uint8_t* p =
                &disc[(static_cast<std::size_t>(y % Side) * Side * FramesInSheet + x % Side) * 4];
            art.pixels[static_cast<std::size_t>(y) * SurfaceWidth + x] =
                static_cast<std::uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
        }
    }
    KernelSurface screen;
    for (auto _ : state) {
        for (int y = 0; y < SurfaceHeight; ++y) {
            std::size_t row = static_cast<std::size_t>(y) * SurfaceWidth;
            AlphaBlend::blendRow(art.pixels.data() + row, screen.pixels.data() + row, SurfaceWidth);
        }
        benchmark::ClobberMemory();
    }
}

BENCHMARK(upright)
    ->ArgNames({"side", "sprites"})
    ->Args({48, 10})
    ->Args({48, 100})
    ->Args({48, 1000})
    ->Args({400, 1})
    ->Args({400, 5})
    ->Args({400, 20})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(turned)->ArgName("sprites")->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(sheetLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(allSheetsLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(stretchedLabel)->ArgName("alpha")->Arg(255)->Arg(160)->Unit(benchmark::kMicrosecond);
BENCHMARK(fadedScreen)->ArgName("alpha")->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(flatArtScreen)->Unit(benchmark::kMicrosecond);

// Keeps each case's counters so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions, the median stands for the case.
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            std::string name = run.run_name.function_name + "/" + run.run_name.args;
            bool single = run.run_type == Run::RT_Iteration && !medians_.count(name);
            if (run.error_occurred || !(median || single) || !run.counters.count("ratio")) {
                continue;
            }
            if (!cases_.count(name)) {
                order_.push_back(name);
            }
            cases_[name] = {run.counters.at("engine_us"), run.counters.at("bare_us"),
                            run.counters.at("ratio")};
            if (median) {
                medians_.insert(name);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %12s %12s %14s %14s\n", "case", "engine (us)", "bare (us)", "engine / bare",
                    "engine - bare");
        for (const std::string& name : order_) {
            const Case& c = cases_[name];
            std::printf("%-28s %12.1f %12.1f %14.3f %14.1f%s\n", name.c_str(), c.engine, c.bare, c.ratio,
                        c.engine - c.bare, medians_.count(name) ? "" : " (single run)");
        }
    }

private:
    struct Case {
        double engine = 0, bare = 0, ratio = 0;
    };
    std::map<std::string, Case> cases_;
    std::vector<std::string> order_;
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
