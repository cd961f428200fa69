// A scene change: a title scene that hands over to the next one after a second.
#include <string>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "examples/ExampleStage.h"

namespace {

engine::Scene* colouredScene(const std::string& name, engine::Color4B colour) {
    engine::Scene* scene = engine::Scene::create();
    scene->setName(name);
    scene->addChild(engine::ColorLayer::create(colour));
    return scene;
}

}  // namespace

int main() {
    examples::ExampleStage stage("scene_change", 480, 320);
    if (!stage.ok())
        return examples::finish("scene_change", false, "no window");

    engine::Director* director = stage.director();
    std::string shown;
    // Joins the names in the order reported: "title" first, then " -> play", giving the string
    // compared at the end.
    director->setSceneChangeObserver([&shown](engine::Scene* scene) {
        shown += (shown.empty() ? "" : " -> ") + scene->getName();
    });
    engine::Scene* title = colouredScene("title", {250, 200, 80, 255});
    // The play scene is built only when the delay ends, so nothing has to hold it meanwhile.
    title->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1), engine::CallFunc::create([director] {
             director->replaceScene(colouredScene("play", {90, 180, 120, 255}));
         })}));
    director->runWithScene(title);
    // Plays 90 frames of 1/60 s: the delay takes about 60, leaving some 30 for the replacement.
    stage.run(1.5f);

    bool changed = director->getRunningScene() && director->getRunningScene()->getName() == "play";
    // The string is destroyed before the stage, whose destructor still purges the director, so the
    // observer that refers to it is removed first.
    director->setSceneChangeObserver({});
    return examples::finish("scene_change", changed && shown == "title -> play",
                            ("scenes shown: " + shown).c_str());
}
