/*
 * Fits the layout to the view's frame, first through VisibleRect and then on the view itself.
 * follow compares the frame's shape with the one laid out and does the work again only when they
 * differ.
 */
#include "core/ScreenShape.h"

#include <cmath>

#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"

void ScreenShape::setUp(const engine::Size& designSize) {
    engine::View* view = engine::Director::getInstance()->getOpenGLView();
    if (!view)
        return;
    VisibleRect::setupVisibleRect(view->getFrameSize(), designSize);
    engine::Size real = VisibleRect::getRealDesignSize();
    view->setDesignResolutionSize(real.width, real.height, engine::ResolutionPolicy::ShowAll);
}

bool ScreenShape::follow() {
    engine::View* view = engine::Director::getInstance()->getOpenGLView();
    engine::Size design = VisibleRect::getDesignSize();
    if (!view || design.width <= 0 || design.height <= 0)
        return false;
    engine::Size frame = view->getFrameSize();
    engine::Size laidOut = view->getDesignResolutionSize();
    if (frame.width <= 0 || frame.height <= 0 || laidOut.height <= 0)
        return false;
    // The same shape is only scaled: nothing moves.
    float scale = std::min(frame.width / design.width, frame.height / design.height);
    // With a 640 x 960 design, a 1280 x 1920 frame scales back to 640 x 960 and changes nothing,
    // while 1920 x 1280 gives 1440 x 960 and lays out again.
    if (std::abs(frame.width / scale - laidOut.width) < 0.5f &&
        std::abs(frame.height / scale - laidOut.height) < 0.5f)
        return false;
    // Comes before the rebuild, so the new screens are placed by the new sizes.
    setUp(design);
    GameMaster::getInstance()->rebuildScreens();
    return true;
}
