// A scroll view: a tall column of coloured bands, dragged by a finger.
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "examples/ExampleStage.h"

int main() {
    examples::ExampleStage stage("scroll_view", 320, 480);
    if (!stage.ok())
        return examples::finish("scroll_view", false, "no window");

    // Ten bands of 100 points in a view 300 points high.
    engine::Layer* column = engine::Layer::create();
    column->setContentSize({300, 1000});
    for (int band = 0; band < 10; ++band) {
        auto shade = static_cast<uint8_t>(60 + band * 18);
        engine::ColorLayer* stripe = engine::ColorLayer::create({shade, 120, 200, 255}, 300, 100);
        stripe->setPosition(0, 100.f * band);
        column->addChild(stripe);
    }
    engine::ScrollView* view = engine::ScrollView::create({300, 300}, column);
    view->setDirection(engine::ScrollView::Direction::Vertical);
    view->setPosition(10, 90);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(view);
    stage.director()->runWithScene(scene);
    stage.run(0.1f);

    // The view starts on the column's foot; a finger drags it down by 200
    // points, a little each frame, to show the bands above.
    float before = view->getContentOffset().y;
    engine::EventDispatcher* touches = stage.director()->getEventDispatcher();
    touches->dispatchTouchBegan(0, {160, 350});
    for (int step = 1; step <= 20; ++step) {
        touches->dispatchTouchMoved(0, {160, 350.f - 10 * step});
        stage.run(1.f / 60);
    }
    touches->dispatchTouchEnded(0, {160, 150});
    stage.run(2);
    float moved = before - view->getContentOffset().y;
    return examples::finish("scroll_view", moved > 150, "the column followed the finger down");
}
