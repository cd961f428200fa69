// Off-screen canvas costs at 1080 x 1920:
//  - one brush dab: a 60 x 60 sprite with a two-texture shader, its per-dab
//    uniform set, drawn into a 400 x 300 canvas and flushed at once (the unit of
//    finger painting); each iteration is a 40-dab stroke, then glFinish;
//  - saving a 640 x 1138 canvas to PNG (the favourites picture), measured as one
//    frame with the save against the same frame without it.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "bench/BenchWindow.h"
#include "engine/app/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileSystem.h"

using namespace engine;

namespace {

// Copies the target picture under the brush's opaque pixels, like the frosting brush.
const char* kBrushFragment = R"(
precision highp float;
uniform sampler2D u_texture;
uniform sampler2D s_target;
uniform vec2 v_brushSize;
uniform vec2 v_targetSize;
uniform vec2 v_offset;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    if (texture2D(u_texture, v_texCoord).a <= 0.0)
        discard;
    vec2 at = (v_offset + v_texCoord * v_brushSize) / v_targetSize;
    gl_FragColor = v_fragmentColor * texture2D(s_target, at);
}
)";

// A soft round picture: colour gradient, alpha fading at the rim.
Texture* roundPicture(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float dx = (x - width / 2.f) / (width / 2.f), dy = (y - height / 2.f) / (height / 2.f);
            float d = std::sqrt(dx * dx + dy * dy);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<uint8_t>(200 + 55 * dx * dx);
            p[1] = static_cast<uint8_t>(120 + 80 * std::fabs(dy));
            p[2] = static_cast<uint8_t>(160 + (x * 7 + y * 3) % 60);
            p[3] = static_cast<uint8_t>(d >= 1 ? 0 : d > 0.8f ? 255 * (1 - d) / 0.2f : 255);
        }
    }
    premultiplyAlpha(pixels.data(), pixels.size() / 4);
    return Texture::createWithPixels(pixels.data(), width, height);
}

void BM_BrushStrokeIntoCanvas(benchmark::State& state) {
    constexpr int kDabs = 40;
    bench::useWindow(1080, 1920);
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    RefPtr<RenderTarget> canvas = RenderTarget::create(400, 300);
    RefPtr<Texture> target = roundPicture(400, 300);
    RefPtr<Sprite> brush = Sprite::createWithTexture(roundPicture(60, 60));
    ShaderProgram* program = ShaderProgram::createWithFragment(kBrushFragment, "bench.brush");
    ProgramState* uniforms = ProgramState::forProgram(program);
    brush->setProgram(program);
    brush->setBlendFunc({BlendFunc::ONE, BlendFunc::ZERO});
    uniforms->setUniformTexture("s_target", target.get());
    uniforms->setUniformVec2("v_brushSize", {60, 60});
    uniforms->setUniformVec2("v_targetSize", {400, 300});
    bench::finishSetUp();
    for (auto _ : state) {
        for (int i = 0; i < kDabs; ++i) {
            Vec2 at(50 + 7.5f * static_cast<float>(i),
                    150 + 40 * std::sin(0.2f * static_cast<float>(i)));
            uniforms->setUniformVec2("v_offset", at - Vec2(30, 30));
            brush->setPosition(at);
            canvas->begin();
            brush->visit(renderer);
            canvas->end();
            renderer->flush();
        }
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kDabs);
    // Seconds per dab (printed with an SI prefix: "m" = milliseconds, "u" = microseconds).
    state.counters["per_dab"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kDabs),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    director->purge();
}

// One frame of an empty scene, with (`range(0)` = 1) or without a PNG save of a
// 640 x 1138 canvas: the main thread's share of a save (reading the pixels and
// handing them to the worker).
void BM_FrameWithCanvasSave(benchmark::State& state) {
    bool save = state.range(0) != 0;
    bench::useWindow(1080, 1920);
    Director* director = Director::getInstance();
    auto folder = std::filesystem::temp_directory_path() / "cupcake-bench";
    std::filesystem::create_directories(folder);
    FileSystem::getInstance().setWritablePath(folder.string());
    director->runWithScene(Scene::create());
    RefPtr<RenderTarget> canvas = RenderTarget::create(640, 1138);
    RefPtr<Sprite> picture = Sprite::createWithTexture(roundPicture(640, 1138));
    picture->setAnchorPoint({0, 0});
    canvas->begin();
    picture->visit(director->getRenderer());
    canvas->end();
    director->mainLoop(1.f / 60);
    bool ok = true;
    bench::finishSetUp();
    for (auto _ : state) {
        if (save)
            canvas->saveToFile("favImage_bench.png",
                               [&ok](bool done, const std::string&) { ok &= done; });
        director->mainLoop(1.f / 60);  // the save starts at the start of this frame
        glFinish();
        // The encoding and writing go on on the worker; untimed, wait for them so
        // every timed frame starts with an idle worker, as a child's next save does.
        state.PauseTiming();
        director->finishBackgroundWork();
        state.ResumeTiming();
    }
    if (!ok)
        state.SkipWithError("a save failed");
    director->purge();
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_BrushStrokeIntoCanvas)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameWithCanvasSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
