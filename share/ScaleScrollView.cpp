#include "share/ScaleScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/SoundEffect.h"
#include "core/Texts.h"
#include "core/VisibleRect.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileSystem.h"
#include "share/FavManager.h"
#include "ui/HintHand.h"
#include "ui/REScrollView.h"

using namespace engine;

namespace {

// Handed to the dialog as its user value and compared again in onPositiveClick(), where it arrives
// as a void*; hence the pointer-sized type.
constexpr intptr_t kDeleteQuestion = 108;
constexpr float kStripHeight = ScaleScrollView::kStripSize.height;
constexpr float kFrameY = ScaleScrollView::kFirstFrameAt.y;
constexpr float kFirstFrameX = ScaleScrollView::kFirstFrameAt.x;
// The frames are largest at this world x and lose 0.1 of scale for every
// 0.35 picture widths of distance from it.
constexpr float kFocusX = 420;
// The scale of a frame exactly at kFocusX, and the starting scale of the small-look frames. The
// selected frame rests at 1.0 instead, because its big look uses another frame picture.
constexpr float kMaxScale = 1.3f;
constexpr float kSnapSeconds = 0.2f;
constexpr float kViewWidth = ScaleScrollView::kStripSize.width;
// Half the widest a frame gets (the big frame, 430 wide, at the largest scale).
constexpr float kFrameReach = 430 * kMaxScale / 2;
// Frames beyond the view on each side whose pictures are kept ready.
constexpr long kFramesKeptAround = 1;

// One of the two looks of a frame. The picture shows through the frame's
// window, whose shape is the stencil picture; the thumbnails of the look carry
// that shape in their alpha (FavThumbnail), so nothing is clipped when drawing.
struct Look {
    const char* framePicture;
    const char* stencilPicture;
    float stencilLift;  // above the frame's centre
    float pictureLift;
    float pictureScale;
    float largestFrameScale;  // the most the frame is scaled in this look
    size_t index;             // of its thumbnail (FavPictures)
};
constexpr Look kBigLook = {"start/btn_frame2.png", "start/big frame.png", 21, 20, 0.6f, 1, 0};
constexpr Look kSmallLook = {
    "start/btn_frame3.png", "start/small frame.png", 12, 11, 0.4f, kMaxScale, 1};
constexpr const char* kDeletePicture = "start/btn_delate.png";
constexpr const char* kUndoPicture = "start/btn_undo.png";

Node* pictureOf(Node* frame) {
    Node* window = frame->getChildByTag(ScaleScrollView::kClipTag);
    return window ? window->getChildByTag(ScaleScrollView::kClipTag) : nullptr;
}

// How the pictures are made for `look`: the window's shape is its stencil picture.
FrameWindow frameWindow(const Look& look) {
    FrameWindow window;
    window.pictureScale = look.pictureScale;
    window.largestFrameScale = look.largestFrameScale;
    window.shape = std::make_shared<WindowShape>(
        FileSystem::getInstance().fullPathForFilename(look.stencilPicture));
    window.shapeLift = look.stencilLift - look.pictureLift;
    return window;
}

// The full path of the favorite `name` (a file name in the writable directory).
std::string favoritePath(Ref* name) {
    // The cast is unchecked, so the favorites list must hold String objects and nothing else.
    return FileSystem::getInstance().getWritablePath() + static_cast<String*>(name)->value();
}

}  // namespace

std::vector<std::string> ScaleScrollView::picturesItShows() {
    // The stencil pictures are not drawn: the thumbnails are cut to their shape on the worker.
    return {kBigLook.framePicture, kSmallLook.framePicture, kDeletePicture, kUndoPicture};
}

std::vector<FrameWindow> ScaleScrollView::frameWindows() {
    return {frameWindow(kBigLook), frameWindow(kSmallLook)};
}

ScaleScrollView* ScaleScrollView::create() {
    return makeAutoreleased<ScaleScrollView>();
}

bool ScaleScrollView::init() {
    if (!Node::init())
        return false;
    FavManager::getInstance()->getAllFavImage();
    favArray_ = FavManager::getInstance()->getFavArray();

    deleteBtn_ = Button::create(kDeletePicture, "", "");
    deleteBtn_->setFallbackSize({110, 110});  // still a button if its picture is damaged
    deleteBtn_->setPosition(kDeleteBtnPosition);
    deleteBtn_->setTouchCallback(
        [this](Ref* sender, TouchEventType type) { touchEvent(sender, type); });
    addChild(deleteBtn_, 99, kDeleteBtnTag);
    deleteBtn_->setVisible(true);

    undoBtn_ = Button::create(kUndoPicture, "", "");
    undoBtn_->setFallbackSize({104, 104});
    undoBtn_->setPosition(kUndoBtnPosition);
    undoBtn_->setTouchCallback([this](Ref*, TouchEventType type) {
        if (type == TouchEventType::Ended)
            undoDelete();
    });
    addChild(undoBtn_, 99, kUndoBtnTag);
    undoBtn_->setVisible(false);

    // Set once: each look's frame shape is decoded once, not again for every
    // strip a delete builds.
    pictures_.setLooks(frameWindows(), Director::getInstance()->pixelsPerPoint());
    initScroll();
    return true;
}

// Expects the previous scroll view to be removed already: it resets the frames and pictures but
// not scrollView_ or container_, which onPositiveClick() clears before calling it.
void ScaleScrollView::initScroll() {
    // The frames of a strip that is gone are not kept, also when no new one is built.
    sp_Vec.clear();
    bigFrame_ = nullptr;
    pictures_.clear();
    if (!favArray_ || favArray_->count() == 0) {
        deleteBtn_->setVisible(false);
        return;
    }
    size_t n = favArray_->count();

    container_ = Layer::create();
    container_->setPosition(0, 0);
    container_->setAnchorPoint({0, 0});
    container_->setContentSize({500 * static_cast<float>(n) + 400, kStripHeight});
    log("favArray_ -> count() %zd", n);

    scrollView_ = REScrollView::create({kViewWidth, kStripHeight});
    scrollView_->setDelegate(this);
    scrollView_->setDirection(ScrollView::Direction::Horizontal);
    scrollView_->setContainer(container_);
    scrollView_->setPosition(kStripPosition);
    scrollView_->setBounceable(false);
    addChild(scrollView_, 0, kScrollViewTag);

    int index = 0;
    for (Ref* name : *favArray_) {
        std::string path = favoritePath(name);
        // A name whose file is missing gets no frame, yet index still advances, so a frame's tag
        // and place on the strip follow its position in favArray_.
        if (FileSystem::getInstance().isFileExist(path))
            addFrame(index, path);
        ++index;
    }

    if (!sp_Vec.empty()) {
        Vec2 first = container_->convertToWorldSpace(sp_Vec[0]->getPosition());
        log("pppppp%f,%f", first.x, first.y);
    }
    log("sp_Vec.size %zd", sp_Vec.size());
    keepPicturesNear(scrollView_->getContentOffset().x);
}

// At offset 0, left is -350 - 279.5 = -629.5 and right is 800 - 350 + 279.5 = 729.5. Divided by
// 250 and rounded outwards they give -3 and 3, and with one spare frame on each side -4 to 4. The
// negative part is left to keepNear() to clamp.
void ScaleScrollView::keepPicturesNear(float offsetX) {
    // The view shows container x from -offsetX to -offsetX + its width.
    float left = -offsetX - kFirstFrameX - kFrameReach;
    float right = -offsetX + kViewWidth - kFirstFrameX + kFrameReach;
    auto first = static_cast<long>(std::floor(left / kFrameSpacing)) - kFramesKeptAround;
    auto last = static_cast<long>(std::ceil(right / kFrameSpacing)) + kFramesKeptAround;
    pictures_.keepNear(first, last);
}

void ScaleScrollView::addFrame(int index, const std::string& path) {
    Sprite* frame = Sprite::create(kSmallLook.framePicture);
    frame->setPosition(kFrameSpacing * static_cast<float>(index) + kFirstFrameX, kFrameY);
    sp_Vec.pushBack(frame);
    container_->addChild(frame, 4, kFrameTag + index);

    bool big = index == 0;
    // The frame's window: the picture in it carries the window's shape.
    Node* window = Node::create();
    Sprite* picture = Sprite::create();  // its picture comes from FavPictures
    pictures_.add(picture, path);
    window->addChild(picture, 4, kClipTag);
    frame->addChild(window, 4, kClipTag);

    setFrameLook(frame, big);
    if (big) {
        frame->setLocalZOrder(10);
    } else {
        frame->setScale(kMaxScale);
        frame->setLocalZOrder(10 - (kFrameTag + index));
    }
}

void ScaleScrollView::setFrameLook(Sprite* frame, bool big) {
    if (big && bigFrame_ && bigFrame_ != frame)
        setFrameLook(bigFrame_, false);  // one frame at a time has the big look
    if (big) {
        bigFrame_ = frame;
    } else if (frame == bigFrame_) {
        bigFrame_ = nullptr;
    }
    const Look& look = big ? kBigLook : kSmallLook;
    frame->setTexture(look.framePicture);
    Size size = frame->getContentSize();
    if (Node* picture = pictureOf(frame)) {
        picture->setPosition(size.width / 2, size.height / 2 + look.pictureLift);
        picture->setScale(look.pictureScale);
    }
    auto found = std::find(sp_Vec.begin(), sp_Vec.end(), frame);
    pictures_.showLook(static_cast<size_t>(found - sp_Vec.begin()), look.index);
}

void ScaleScrollView::didScroll(ScrollView*) {
    if (scrollView_ && scrollView_->isDragging() && !dragHeard_) {
        dragHeard_ = true;
        playEffect(kDragSound);
    }
    HintHand::done(HintHand::Gesture::SwipeGallery);
    deleteBtn_->setVisible(false);
    if (bigFrame_)
        setFrameLook(bigFrame_, false);  // every other frame has the small look already
    for (Sprite* frame : sp_Vec) {
        float v = checkOffset(frame);
        log("e   %f", frame->getContentSize().width);
        frame->setScale(kMaxScale - v);
        frame->setLocalZOrder(2);
    }
    if (scrollView_)
        keepPicturesNear(scrollView_->getContentOffset().x);
}

float ScaleScrollView::checkOffset(Node* frame) {
    Node* container = frame->getParent();  // the strip's container
    float x =
        container ? container->convertToWorldSpace(frame->getPosition()).x : frame->getPosition().x;
    // The width the picture's file declares, also while it is not loaded. A
    // picture that cannot be shown has no width: such a frame keeps its full
    // size rather than an infinite reduction.
    auto found = std::find(sp_Vec.begin(), sp_Vec.end(), frame);
    float width = pictures_.widthOf(static_cast<size_t>(found - sp_Vec.begin()));
    // With a picture 640 wide, a frame 224 away from kFocusX gives 224 / (640 * 0.35 * 10) = 0.1,
    // so didScroll() scales it to 1.2.
    float v = width > 0 ? std::fabs(kFocusX - x) / (width * 0.35f * 10) : 0;
    log("percentrrr   %f", v);
    return std::fabs(v);
}

void ScaleScrollView::scrollViewTouchEnd(const Vec2&) {
    dragHeard_ = false;
    showDeleteBtn();
    if (!scrollView_)
        return;
    scrollView_->unscheduleAllCallbacks();
    Vec2 offset = scrollView_->getContentOffset();
    log("offset %f", offset.x);

    int frames = static_cast<int>(sp_Vec.size());
    curIdx_ = static_cast<int>(offset.x / -kFrameSpacing);
    if (curIdx_ >= frames)
        curIdx_ = frames - 1;
    log("%d", curIdx_);
    log("size%zd", sp_Vec.size());
    if (curIdx_ < frames) {
        float restX = -kFrameSpacing * static_cast<float>(curIdx_);
        scrollView_->setContentOffsetInDuration({restX, 0}, kSnapSeconds);
        keepPicturesNear(restX);
    }
    log("offsetafter %f", scrollView_->getContentOffset().x);

    for (Sprite* frame : sp_Vec) {
        if (frame->getTag() == kFrameTag + curIdx_) {
            log("curIdx_%d", curIdx_);
            frame->runAction(ScaleTo::create(kSnapSeconds, 1.0f));
            frame->setLocalZOrder(10);
            setFrameLook(frame, true);
            runAction(Sequence::create(
                {DelayTime::create(kSnapSeconds), CallFunc::create([this] { showDeleteBtn(); })}));
        } else {
            frame->setLocalZOrder(10 - std::abs(kFrameTag + curIdx_ - frame->getTag()));
        }
    }
}

void ScaleScrollView::showDeleteBtn() {
    deleteBtn_->setVisible(true);
}

void ScaleScrollView::didZoom(ScrollView*) {}

void ScaleScrollView::touchEvent(Ref* sender, TouchEventType type) {
    if (type != TouchEventType::Ended)
        return;
    auto* button = dynamic_cast<Button*>(sender);
    if (!button || button->getTag() != kDeleteBtnTag || !favArray_ || favArray_->count() == 0)
        return;
    Dialog::open(this, this, {kDeleteQuestion, texts::kDeleteCupcake, 2, kDialogTag, 99999});
}

void ScaleScrollView::onPositiveClick(void* data) {
    if (reinterpret_cast<intptr_t>(data) != kDeleteQuestion)
        return;
    if (!favArray_ || curIdx_ < 0 || static_cast<size_t>(curIdx_) >= favArray_->count())
        return;
    Ref* name = favArray_->objectAtIndex(static_cast<size_t>(curIdx_));
    if (FileSystem::getInstance().isFileExist(favoritePath(name))) {
        std::string file = static_cast<String*>(name)->value();
        if (FavManager::getInstance()->setAside(file))
            deleted_.push_back(file);
        rebuild();
    }
    playEffect("sound/delete.mp3");
}

void ScaleScrollView::undoDelete() {
    if (deleted_.empty())
        return;
    std::string name = deleted_.back();
    deleted_.pop_back();
    if (FavManager::getInstance()->bringBack(name)) {
        rebuild();
        for (size_t i = 0; favArray_ && i < favArray_->count(); ++i) {
            if (static_cast<String*>(favArray_->objectAtIndex(i))->value() == name && scrollView_) {
                // Rests the strip on it, as a finger lifted there would.
                scrollView_->setContentOffset({-kFrameSpacing * static_cast<float>(i), 0});
                scrollViewTouchEnd({});
            }
        }
        playEffect("sound/previouspage.mp3");
    }
    undoBtn_->setVisible(!deleted_.empty());
}

void ScaleScrollView::rebuild() {
    if (scrollView_) {
        scrollView_->removeFromParentAndCleanup(true);
        scrollView_ = nullptr;
        container_ = nullptr;
    }
    FavManager::getInstance()->getAllFavImage();
    curIdx_ = 0;
    initScroll();
    undoBtn_->setVisible(!deleted_.empty());
}

void ScaleScrollView::onNegativeClick(void*) {}
