/*
 * Builds a still picture of the finished cupcakes, two rows of three on a tray, with the next
 * button shown at once because nothing has to be done here. Leaving goes through GameMaster, which
 * is given this step's name.
 */
#include "screens/CookDoneLayer.h"

#include "core/Config.h"
#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

Scene* CookDoneLayer::scene() {
    return Scene::createWithLayer<CookDoneLayer>();
}

CookDoneLayer* CookDoneLayer::create() {
    return makeAutoreleased<CookDoneLayer>();
}

bool CookDoneLayer::init() {
    if (!BaseLayer::init())
        return false;
    setBackground("start/background.jpg");
    showNextButton();

    Sprite* tray = Sprite::create("ingredient/cookiepan.png");
    tray->setPosition(VisibleRect::getPosition(320, 480, kBorderNone, kBorderNone));
    // Tray and cupcakes share z order 0, so the order of adding decides what is in front: tray,
    // back row, front row.
    addChild(tray, 0);
    // Back row (slightly narrower) then front row; each stands 10 units above its place.
    const Vec2 places[kCupcakeCount] = {{145.5f, 544.5f}, {320, 544.5f}, {497, 544.5f},
                                        {130, 457},       {320, 457},    {509, 457}};
    for (Vec2 place : places) {
        Sprite* cupcake = Sprite::create(Config::getFlavorNameIcon());
        // A back-row place at y 544.5, for example, puts the picture's centre at 554.5.
        cupcake->setPosition(
            VisibleRect::getPosition(place.x, place.y + 10, kBorderNone, kBorderNone));
        addChild(cupcake, 0);
    }
    return true;
}

void CookDoneLayer::nextBtnClicked() {
    BaseLayer::nextBtnClicked();
    GameMaster::getInstance()->goToStepAfter("CookDoneLayer");
}
