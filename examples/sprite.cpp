// A sprite: a picture on the screen, moved across it by an action.
#include <vector>

#include "engine/actions/IntervalActions.h"
#include "engine/platform/Window.h"
#include "engine/render/PngFile.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "examples/ExampleStage.h"

int main() {
    examples::ExampleStage stage("sprite", 480, 320);
    if (!stage.ok())
        return examples::finish("sprite", false, "no window");

    // A 64 x 64 orange square, written as the picture the sprite shows.
    std::vector<uint8_t> orange(64 * 64 * 4);
    for (size_t i = 0; i < orange.size(); i += 4)
        orange[i] = 250, orange[i + 1] = 140, orange[i + 2] = 20, orange[i + 3] = 255;
    engine::writePngFile((stage.folder() / "square.png").string(), orange, 64, 64);

    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* square = engine::Sprite::create("square.png");
    square->setPosition(60, 160);
    square->runAction(engine::MoveTo::create(1, {240, 160}));
    scene->addChild(square);
    stage.director()->runWithScene(scene);
    stage.run(1.2f);

    // The square has arrived in the middle, and it is drawn there.
    stage.director()->drawScene();
    std::vector<uint8_t> middle = engine::Window::readPixels(240, 160, 1, 1);
    bool arrived = square->getPosition() == engine::Vec2(240, 160);
    bool drawn = middle.size() == 4 && middle[0] > 200 && middle[2] < 60;
    return examples::finish("sprite", arrived && drawn, "an orange square moved to the middle");
}
