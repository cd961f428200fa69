// The engine against a hand-written GLES2 program on one scene: an opaque
// 1024 x 2048 background stretched over the window and 60 soft discs of
// 150 x 150 points from 6 pictures, bouncing. Frames of the two alternate in
// one run, each finished before the next; reports both in milliseconds per
// frame, their ratio (engine_vs_raw) and the pixels in which their first
// frames differ (differing_pixels).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/BenchWindow.h"
#include "bench/RawSprites.h"
#include "engine/app/Director.h"
#include "engine/platform/Window.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kDiscs = 60;
constexpr int kPictures = 6;
constexpr float kDisc = 150;

struct Picture {
    std::vector<uint8_t> pixels;  // premultiplied RGBA, top row first
    int width, height;
};

// An opaque picture whose colours vary from pixel to pixel. The terms stay inside a byte: red runs
// 200 to 215, green 150 to 213 and blue 120 to 159. With alpha at 255 the values already count as
// premultiplied.
Picture background() {
    Picture picture{std::vector<uint8_t>(1024 * 2048 * 4), 1024, 2048};
    for (int y = 0; y < 2048; ++y) {
        for (int x = 0; x < 1024; ++x) {
            uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * 1024 + x) * 4];
            p[0] = static_cast<uint8_t>(200 + x / 64), p[1] = static_cast<uint8_t>(150 + y / 32);
            p[2] = static_cast<uint8_t>(120 + (x ^ y) % 40), p[3] = 255;
        }
    }
    return picture;
}

// A disc whose edge fades out over its outer quarter.
Picture disc(int index) {
    const int size = static_cast<int>(kDisc);
    Picture picture{std::vector<uint8_t>(static_cast<size_t>(size) * size * 4), size, size};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // 74.5 is the middle of pixels 0 to 149, so d is the distance from the centre as a
            // fraction of the 75 pixel radius.
            float d = std::hypot(static_cast<float>(x) - 74.5f, static_cast<float>(y) - 74.5f) / 75;
            // Up to d = 0.75 the disc is solid, at 0.875 alpha is 0.5, and from 1 on it is 0. The
            // clamp matters in the corners, where d exceeds 1 and the term turns negative.
            float alpha = std::clamp((1 - d) * 4, 0.f, 1.f);
            uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * size + x) * 4];
            // With index 0 to 5, red falls from 255 to 105 while green rises from 80 to 205 and
            // blue from 100 to 200, so no channel leaves its byte.
            p[0] = static_cast<uint8_t>(255 - index * 30),
            p[1] = static_cast<uint8_t>(80 + index * 25);
            p[2] = static_cast<uint8_t>(100 + index * 20), p[3] = static_cast<uint8_t>(alpha * 255);
        }
    }
    // The colours above are written at full strength even where alpha is low, so they are
    // multiplied here to meet what Picture promises. The count is in pixels, not bytes.
    premultiplyAlpha(picture.pixels.data(), picture.pixels.size() / 4);
    return picture;
}

// Where the discs are (lower-left corners, points); both drawers move them alike.
class Discs {
  public:
    // Nothing here is random: two objects built with the same area start alike and stay alike
    // while they are stepped equally often. The area must be larger than a disc both ways for fmod
    // to give a start inside it; at 640 points wide, disc 6 starts at 582 mod 490 = 92. Every disc
    // moves 3 points a step, in its own direction.
    explicit Discs(Size area) : area_(area) {
        for (int i = 0; i < kDiscs; ++i) {
            float angle = static_cast<float>(i) * 2.4f;
            discs_.push_back({std::fmod(static_cast<float>(i) * 97, area.width - kDisc),
                              std::fmod(static_cast<float>(i) * 151, area.height - kDisc),
                              3 * std::cos(angle), 3 * std::sin(angle)});
        }
    }
    // A disc moves first and turns afterwards, so it may stand up to 3 points outside the area for
    // one frame. At x = 1 with vx = -3 it goes to -2 and turns, and the next step takes it back to
    // 1.
    void step() {
        for (Disc& d : discs_) {
            d.x += d.vx, d.y += d.vy;
            if (d.x < 0 || d.x > area_.width - kDisc)
                d.vx = -d.vx;
            if (d.y < 0 || d.y > area_.height - kDisc)
                d.vy = -d.vy;
        }
    }
    // Disc i shows picture i / 10, so each picture's discs are drawn together.
    static int pictureOf(int i) { return i * kPictures / kDiscs; }
    bench::RawRect rect(int i) const { return {discs_[i].x, discs_[i].y, kDisc, kDisc}; }

  private:
    struct Disc {
        float x, y, vx, vy;
    };
    Size area_;
    std::vector<Disc> discs_;
};

// Draws the discs through the engine: the constructor builds the scene once and hands it to the
// director, and each frame only moves the sprites. The sprite pointers are plain ones into that
// scene, so frame must not be called after the director has let the scene go.
class EngineScene {
  public:
    EngineScene(Size design, const Picture& back, const std::vector<Picture>& discs)
        : discs_(design) {
        Scene* scene = Scene::create();
        Sprite* background = Sprite::createWithTexture(
            Texture::createWithPixels(back.pixels.data(), back.width, back.height));
        // Anchored at the lower-left corner, the background fills the design area from the origin,
        // and the sprites below take the corner positions of Discs unchanged.
        background->setAnchorPoint({0, 0});
        background->setScale(design.width / static_cast<float>(back.width),
                             design.height / static_cast<float>(back.height));
        scene->addChild(background);
        std::vector<Texture*> textures;
        for (const Picture& d : discs)
            textures.push_back(Texture::createWithPixels(d.pixels.data(), d.width, d.height));
        // Sprites are added in disc order, which keeps the ten of each picture next to each other,
        // and after the background, which they must cover.
        for (int i = 0; i < kDiscs; ++i) {
            Sprite* sprite = Sprite::createWithTexture(textures[Discs::pictureOf(i)]);
            sprite->setAnchorPoint({0, 0});
            scene->addChild(sprite);
            sprites_.push_back(sprite);
        }
        Director::getInstance()->runWithScene(scene);
    }
    void frame() {
        // The step comes before the drawing, so the first frame shows the discs one step from
        // their start. RawScene::frame does the same, which keeps the two pictures comparable.
        discs_.step();
        for (int i = 0; i < kDiscs; ++i)
            sprites_[i]->setPosition(discs_.rect(i).x, discs_.rect(i).y);
        Director::getInstance()->mainLoop(1.f / 60);
        glFinish();
    }

  private:
    Discs discs_;
    std::vector<Sprite*> sprites_;
};

// Draws the same picture with RawSprites. It has its own Discs, so its frames match those of
// EngineScene only while both have run equally many.
class RawScene {
  public:
    RawScene(Size window, Size design, const Picture& back, const std::vector<Picture>& discs)
        : window_(window), design_(design), discs_(design) {
        background_ = raw_.addTexture(back.pixels, back.width, back.height);
        for (const Picture& d : discs)
            textures_.push_back(raw_.addTexture(d.pixels, d.width, d.height));
    }
    void frame() {
        discs_.step();
        raw_.beginFrame(static_cast<int>(window_.width), static_cast<int>(window_.height),
                        design_.width, design_.height);
        raw_.draw(background_, {{0, 0, design_.width, design_.height}}, false);
        // One draw for each picture, with its ten discs as quads; pictures follow in the order of
        // the engine's sprites, so overlapping discs cover each other in the same way. Clearing
        // quads_ keeps its memory for the next round.
        for (int picture = 0; picture < kPictures; ++picture) {
            quads_.clear();
            for (int i = 0; i < kDiscs; ++i) {
                if (Discs::pictureOf(i) == picture)
                    quads_.push_back(discs_.rect(i));
            }
            raw_.draw(textures_[picture], quads_, true);
        }
        glFinish();
    }

  private:
    Size window_, design_;
    Discs discs_;
    bench::RawSprites raw_;
    GLuint background_ = 0;
    std::vector<GLuint> textures_;
    std::vector<bench::RawRect> quads_;
};

void BM_BouncingDiscsEngineVsRaw(benchmark::State& state) {
    Size window(static_cast<float>(state.range(0)), static_cast<float>(state.range(1)));
    // The window comes before both scenes, because their textures need its current GL context.
    Size design = bench::useWindow(static_cast<int>(window.width), static_cast<int>(window.height));
    Picture back = background();
    std::vector<Picture> discs;
    for (int i = 0; i < kPictures; ++i)
        discs.push_back(disc(i));
    EngineScene engineScene(design, back, discs);
    RawScene rawScene(window, design, back, discs);
    // Uploads and first use stay out of the timing; the first frames of both,
    // with the discs in the same places, show whether they draw alike.
    auto w = static_cast<int>(window.width), h = static_cast<int>(window.height);
    engineScene.frame();
    // Both scenes draw into the same window, so the engine's pixels must be read before the raw
    // frame replaces them.
    std::vector<uint8_t> enginePixels = Window::readPixels(0, 0, w, h);
    rawScene.frame();
    std::vector<uint8_t> rawPixels = Window::readPixels(0, 0, w, h);
    long differing = 0;
    // Four bytes make a pixel, which counts once however many of its channels differ.
    for (size_t i = 0; i < enginePixels.size(); i += 4)
        differing += std::equal(&enginePixels[i], &enginePixels[i] + 4, &rawPixels[i]) ? 0 : 1;
    bench::finishSetUp();
    double engineMs = 0, rawMs = 0;
    for (auto _ : state) {
        // Each call ends in glFinish, so no drawing of one scene runs on into the time of the
        // other, and a slow spell of the machine tends to touch both sums.
        engineMs += bench::millisecondsOf([&] { engineScene.frame(); });
        rawMs += bench::millisecondsOf([&] { rawScene.frame(); });
    }
    auto frames = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineMs / frames;
    state.counters["raw_ms"] = rawMs / frames;
    // A ratio of the sums: 3 ms against 2 ms gives 1.5, the engine taking half as long again.
    state.counters["engine_vs_raw"] = engineMs / rawMs;
    state.counters["differing_pixels"] = static_cast<double>(differing);
    // This is the count of the last engine frame, not a mean; the raw scene does not go through
    // the director.
    state.counters["draw_calls"] = Director::getInstance()->getFrameStats().drawCalls;
    Director::getInstance()->purge();
}

}  // namespace

// The arguments are the window's width and height in pixels. At 640 x 960 a design point is
// exactly a pixel, while 1080 x 1920 enlarges the discs by 1.6875.
BENCHMARK(BM_BouncingDiscsEngineVsRaw)
    ->Args({1080, 1920})
    ->Args({640, 960})
    ->Unit(benchmark::kMillisecond);
