/*
 * Works out how far the design area must grow to take the frame's shape, and places things by the
 * result. setupVisibleRect has to run first, since the design size and offset it stores are read
 * by the placing methods. The visible size is shared too, but is fetched again at each use.
 * Full-screen pictures build on both: one version is chosen by the visible width, centred by the
 * offset and scaled to cover.
 */
#include "core/VisibleRect.h"

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileSystem.h"

engine::Size VisibleRect::s_DesignSize;
engine::Size VisibleRect::s_RealDesignSize;
engine::Vec2 VisibleRect::s_DesignOffset;
engine::Size VisibleRect::s_VisibleSize;

// The smaller scale fits the whole design area, and the other direction gets the surplus. For 640
// x 960 in a 1920 x 1080 frame the scales are 3 and 1.125, so the real size is about 1706.7 x 960
// and the offset (533.3, 0). Neither design side may be zero.
void VisibleRect::setupVisibleRect(const engine::Size& frameSize, const engine::Size& designSize) {
    s_DesignSize = designSize;
    float byWidth = frameSize.width / designSize.width;
    float byHeight = frameSize.height / designSize.height;
    float scale = byHeight < byWidth ? byHeight : byWidth;
    s_RealDesignSize = engine::Size(frameSize.width / scale, frameSize.height / scale);
    engine::log("scale%f", scale);
    engine::log("s_RealDesignSize.w %f , s_RealDesignSize.h %f", s_RealDesignSize.width,
                s_RealDesignSize.height);
    calculateOffset();
}

void VisibleRect::calculateOffset() {
    s_VisibleSize = engine::Director::getInstance()->getVisibleSize();
    s_DesignOffset = engine::Vec2((s_RealDesignSize.width - s_DesignSize.width) / 2,
                                  (s_RealDesignSize.height - s_DesignSize.height) / 2);
    engine::log("s_DesignOffset.x %f,s_DesignOffset.y %f", s_DesignOffset.x, s_DesignOffset.y);
}

engine::Vec2 VisibleRect::getPosition(float x, float y, BorderType borderX, BorderType borderY) {
    // Read afresh because ScreenShape changes the view's resolution only after the setup has read
    // this size.
    s_VisibleSize = engine::Director::getInstance()->getVisibleSize();
    float resultX = s_DesignOffset.x + x;
    // The first flag that matches wins: left before right before absolute, and top before bottom
    // below.
    if (borderX & kBorderLeft) {
        resultX = x;
    } else if (borderX & kBorderRight) {
        resultX = s_VisibleSize.width - x;
    } else if (borderX & kBorderAbsoluteX) {
        resultX = x;
    }
    float resultY = s_DesignOffset.y + y;
    if (borderY & kBorderTop) {
        resultY = s_VisibleSize.height - y;
    } else if (borderY & kBorderBottom) {
        resultY = y;
    } else if (borderY & kBorderAbsoluteY) {
        resultY = y;
    }
    return {resultX, resultY};
}

void VisibleRect::setPosition(engine::Node* node, float x, float y, BorderType borderX,
                              BorderType borderY) {
    if (node)
        node->setPosition(getPosition(x, y, borderX, borderY));
}

engine::Vec2 VisibleRect::getButtonPosition(float x, float y, BorderType borderX,
                                            BorderType borderY) {
    engine::Vec2 position = getPosition(x, y, borderX, borderY);
    // With an offset of 533.3 the surplus is 373.3, so a button 50 from the left edge lands at
    // 423.3. At an offset of 160 or less the button stays at the edge.
    float surplus = s_DesignOffset.x - kButtonReach;
    if (surplus <= 0 || !(borderX & (kBorderLeft | kBorderRight)))
        return position;
    position.x += (borderX & kBorderLeft) ? surplus : -surplus;
    return position;
}

std::string VisibleRect::fullScreenPicture(const std::string& path) {
    s_VisibleSize = engine::Director::getInstance()->getVisibleSize();
    if (path.empty() || s_VisibleSize.width <= kPortraitPictureWidth)
        return path;
    size_t dot = path.rfind('.');
    // A dot that comes before a slash belongs to a folder, not to an extension: "a.b/cake" becomes
    // "a.b/cake_wide", but "cake.png" becomes "cake_wide.png".
    std::string wide = dot == std::string::npos || path.find('/', dot) != std::string::npos
                           ? path + "_wide"
                           : path.substr(0, dot) + "_wide" + path.substr(dot);
    // Without its wide version the portrait picture is drawn, scaled to cover.
    return engine::FileSystem::getInstance().isFileExist(wide) ? wide : path;
}

void VisibleRect::coverVisibleArea(engine::Node* node) {
    if (!node)
        return;
    s_VisibleSize = engine::Director::getInstance()->getVisibleSize();
    const engine::Size& picture = node->getContentSize();
    // Starting from 1 means a picture is enlarged but never shrunk, and one without a size keeps
    // scale 1.
    float scale = 1;
    if (picture.width > 0 && picture.height > 0) {
        scale = std::max(scale, s_VisibleSize.width / picture.width);
        scale = std::max(scale, s_VisibleSize.height / picture.height);
    }
    node->setScale(scale);
}

engine::Sprite* VisibleRect::createFullScreenPicture(const std::string& path) {
    engine::Sprite* picture = engine::Sprite::create(fullScreenPicture(path));
    picture->setPosition(getPosition(s_DesignSize.width / 2, s_DesignSize.height / 2));
    coverVisibleArea(picture);
    return picture;
}
