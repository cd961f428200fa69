// Frame cost of the sprite renderer: N sprites of one texture over a
// full-screen background at 1080 x 1920. Reports milliseconds per frame and
// the draw calls one frame takes.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <vector>

#include "bench/BenchWindow.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Fills a buffer with one straight-alpha colour, premultiplies it in place and uploads it.
Texture* solidTexture(int width, int height, Color4B colour) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = colour.r, pixels[i + 1] = colour.g, pixels[i + 2] = colour.b,
        pixels[i + 3] = colour.a;
    }
    // The count is in pixels, not bytes: 64 x 64 gives 16384 bytes, so 4096 pixels.
    premultiplyAlpha(pixels.data(), pixels.size() / 4);
    return Texture::createWithPixels(pixels.data(), width, height);
}

void BM_FrameWithSprites(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Size design = bench::useWindow(1080, 1920);
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    Sprite* background = Sprite::createWithTexture(solidTexture(720, 1400, {255, 240, 214, 255}));
    background->setPosition(design.width / 2, design.height / 2);
    scene->addChild(background, -1);
    // Made once outside the loop, so every sprite shares one texture; alpha 200 keeps them
    // translucent over the background.
    Texture* cupcake = solidTexture(64, 64, {255, 150, 180, 200});
    for (int i = 0; i < count; ++i) {
        Sprite* sprite = Sprite::createWithTexture(cupcake);
        // The position depends only on `i`, so each run draws the same picture; sprite 3 sits at
        // (111, 159) if the design area is larger than that.
        sprite->setPosition(static_cast<float>((i * 37) % static_cast<int>(design.width)),
                            static_cast<float>((i * 53) % static_cast<int>(design.height)));
        sprite->setRotation(static_cast<float>(i % 360));
        scene->addChild(sprite);
        // Sprites 0, 10, 20 and so on drift 10 points over 100 seconds, so a tenth of them move
        // while the rest stand still.
        if (i % 10 == 0)
            sprite->runAction(MoveBy::create(100, {10, 10}));
    }
    director->runWithScene(scene);
    // Run before measuring, to keep first-frame work out of the result.
    director->mainLoop(1.f / 60);
    bench::measureFrames(state);
}

}  // namespace

BENCHMARK(BM_FrameWithSprites)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
