// Saving a canvas: a drawing made off the screen, written as a PNG file.
#include <filesystem>

#include "engine/scene/Layer.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "examples/ExampleStage.h"

int main() {
    examples::ExampleStage stage("save_canvas", 480, 320);
    if (!stage.ok())
        return examples::finish("save_canvas", false, "no window");
    engine::Scene* scene = engine::Scene::create();
    stage.director()->runWithScene(scene);
    stage.run(0.1f);

    // A 128 x 128 canvas: a pink background with a blue square drawn into it.
    engine::RenderTarget* canvas = engine::RenderTarget::create(128, 128);
    if (!canvas)
        return examples::finish("save_canvas", false, "no canvas");
    scene->addChild(canvas);
    engine::ColorLayer* square = engine::ColorLayer::create({40, 80, 220, 255}, 64, 64);
    square->setPosition(32, 32);
    canvas->beginWithClear(1, 0.7f, 0.8f, 1);
    square->visit(stage.director()->getRenderer());
    canvas->end();

    bool saved = false;
    canvas->saveToFile("drawing.png", [&saved](bool ok, const std::string&) { saved = ok; });
    for (int frame = 0; frame < 600 && !saved; ++frame) {  // the file is written off the frame
        stage.run(1.f / 60);
        stage.director()->finishBackgroundWork();
    }
    bool written = saved && std::filesystem::file_size(stage.folder() / "drawing.png") > 0;
    return examples::finish("save_canvas", written, "the drawing was saved as drawing.png");
}
