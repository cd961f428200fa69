// A button: a tap on it calls its callback once, a tap beside it does not.
#include "engine/ui/Button.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "examples/ExampleStage.h"

int main() {
    examples::ExampleStage stage("button", 480, 320);
    if (!stage.ok())
        return examples::finish("button", false, "no window");

    engine::Scene* scene = engine::Scene::create();
    // A button with no pictures takes touches on its content size.
    engine::Button* button = engine::Button::create();
    button->setContentSize({120, 60});
    button->setPosition(240, 160);
    int taps = 0;
    button->setTouchCallback([&taps](engine::Ref*, engine::TouchEventType type) {
        if (type == engine::TouchEventType::Ended)
            ++taps;
    });
    scene->addChild(engine::ColorLayer::create({40, 90, 160, 255}));
    scene->addChild(button);
    stage.director()->runWithScene(scene);
    stage.run(0.1f);

    engine::EventDispatcher* touches = stage.director()->getEventDispatcher();
    auto tap = [&](engine::Vec2 at) {
        touches->dispatchTouchBegan(0, at);
        stage.run(0.05f);
        touches->dispatchTouchEnded(0, at);
        stage.run(0.05f);
    };
    tap({240, 160});  // on the button
    tap({40, 40});    // beside it
    return examples::finish("button", taps == 1, "one tap on the button, one beside it");
}
