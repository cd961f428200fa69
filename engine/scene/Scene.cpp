/*
 * Sets up a screen's root node at the stage's visible size, so a stage must already be installed.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Stage.h"

namespace engine {

Scene* Scene::create() {
    return makeAutoreleased<Scene>();
}

bool Scene::init() {
    if (!Node::init())
        return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Stage::current().visibleSize());
    return true;
}

}  // namespace engine
