/*
 * Sends touches to buttons in a headless game and checks the result in two ways: the events a
 * callback records and the colours of drawn pixels. The fixture writes three plain pictures and
 * puts a white layer behind everything, so a colour tells which picture is showing and white means
 * none is. Tests add a button, touch it at world coordinates worked out from its size, then take
 * the recorded events. Taking them also clears the record, so a check sees what happened since the
 * previous one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/MenuItemImage.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

const char* name(TouchEventType type) {
    switch (type) {
        case TouchEventType::Began:
            return "began";
        case TouchEventType::Moved:
            return "moved";
        case TouchEventType::Ended:
            return "ended";
        case TouchEventType::Canceled:
            return "canceled";
    }
    // Reached just for a value outside the four listed, which would then show up as "?" in the
    // compared events.
    return "?";
}

}  // namespace

class ButtonTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        // The base class goes first because the lines below already use its data folder and
        // director.
        HeadlessGame::SetUp();
        red_ = dataDir() + "red.png";
        blue_ = dataDir() + "blue.png";
        green_ = dataDir() + "green.png";
        ASSERT_TRUE(testsupport::writePicture(red_, 100, 50, {255, 0, 0, 255}));
        ASSERT_TRUE(testsupport::writePicture(blue_, 100, 50, {0, 0, 255, 255}));
        // The green picture is smaller than the other two, so swapping it in can be seen in the
        // button's size as well as its colour.
        ASSERT_TRUE(testsupport::writePicture(green_, 60, 30, {0, 255, 0, 255}));
        scene_ = Scene::create();
        scene_->addChild(ColorLayer::create({255, 255, 255, 255}));
        director()->runWithScene(scene_);
        frame();
    }

    // A button centred on (200, 200), covering x 150..250 and y 175..225.
    Button* addButton(Node* parent = nullptr) {
        Button* button = Button::create(red_, blue_, green_);
        button->setPosition(200, 200);
        // The tag goes into every recorded line, which tells buttons at the same spot apart. The
        // removal test also finds the button by it.
        button->setTag(206);
        button->setTouchCallback([this](Ref* sender, TouchEventType type) {
            journal_.push_back(std::to_string(static_cast<Node*>(sender)->getTag()) + " " +
                               name(type));
        });
        (parent ? parent : scene_)->addChild(button, 99);
        return button;
    }
    // std::exchange hands over the recorded lines and leaves an empty list in one step.
    std::vector<std::string> take() { return std::exchange(journal_, {}); }

    Scene* scene_ = nullptr;
    std::string red_, blue_, green_;
    std::vector<std::string> journal_;
};

TEST_F(ButtonTest, EndedOnlyWhenReleasedInside) {
    Button* button = addButton();
    touchDown(200, 200);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(pixelAt(200, 200), (Color4B{0, 0, 255, 255}));  // the pressed picture
    // (240, 210) is still inside the button, whose right edge is at 250 and top edge at 225, so
    // the release counts as ended.
    touchMove(240, 210);
    touchUp(240, 210);
    EXPECT_EQ(take(), (std::vector<std::string>{"206 began", "206 moved", "206 ended"}));

    touchDown(200, 200);
    // x = 300 is beyond the right edge at 250. Leaving restores the normal picture before the
    // finger is lifted.
    touchMove(300, 200);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(pixelAt(200, 200), (Color4B{255, 0, 0, 255}));  // normal again outside
    touchUp(300, 200);
    EXPECT_EQ(take(), (std::vector<std::string>{"206 began", "206 moved", "206 canceled"}));

    touchDown(200, 200);
    // The point is inside the button, so it is the system cancel and not the position that
    // prevents an ended event.
    touchCancel(200, 200);
    EXPECT_EQ(take(), (std::vector<std::string>{"206 began", "206 canceled"}));

    tap(260, 200);  // beside it
    EXPECT_TRUE(take().empty());
}

TEST_F(ButtonTest, DisabledHiddenOrSwitchedOffButtonsIgnoreTouches) {
    Button* button = addButton();
    Node* below = Node::create();
    scene_->addChild(below, 1);
    auto* listener = EventListenerTouchOneByOne::create();
    int reachedBelow = 0;
    // The comma expression counts the touch and then claims it by returning true. The node sits at
    // order 1, below the button's 99, so a touch arrives here only if the button lets it pass.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++reachedBelow, true; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);

    tap(200, 200);
    EXPECT_EQ(reachedBelow, 0) << "a claimed touch is swallowed";
    // Throws away the events of the first tap so that the later check covers just the taps after
    // it.
    take();

    button->setEnabled(false);
    EXPECT_EQ(pixelAt(200, 200), (Color4B{0, 255, 0, 255}));  // the disabled picture
    tap(200, 200);
    button->setEnabled(true);
    button->setTouchEnabled(false);
    tap(200, 200);
    button->setTouchEnabled(true);
    button->setVisible(false);
    tap(200, 200);
    button->setVisible(true);
    Node* parent = Node::create();
    scene_->addChild(parent, 99);
    Button* nested = addButton(parent);
    nested->setTag(1);
    // The nested button stays visible by its own flag, so the touch test must take the hidden
    // parent into account.
    parent->setVisible(false);
    tap(200, 200);  // reaches the first button, not the one on a hidden parent
    EXPECT_EQ(take(), (std::vector<std::string>{"206 began", "206 ended"}));
    // One for each of the disabled, touch-off and hidden taps. The last tap was claimed by the
    // first button and did not get this far.
    EXPECT_EQ(reachedBelow, 3);
}

TEST_F(ButtonTest, PicturesSwapAndMissingOnesAreEmpty) {
    Button* button = addButton();
    EXPECT_EQ(button->getContentSize(), Size(100, 50));
    button->setNormalPicture(green_);  // the sound switch swaps its normal picture
    EXPECT_EQ(button->getContentSize(), Size(60, 30));
    EXPECT_EQ(pixelAt(200, 200), (Color4B{0, 255, 0, 255}));
    // The green picture is 60 wide and covers x 170 to 230, so x = 240, red before the swap, now
    // shows the background.
    EXPECT_EQ(pixelAt(240, 200), (Color4B{255, 255, 255, 255}));

    testsupport::LogCapture logs;
    Button* missing = Button::create("no/such/button.png");
    // A missing picture still gives a button, with zero size, so callers need not handle null for
    // it.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    EXPECT_EQ(logs.count("no/such/button.png"), 1);
    Button* none = Button::create(red_, "", "");  // empty names: no pressed or disabled picture
    none->setPosition(400, 400);
    scene_->addChild(none);
    touchDown(400, 400);
    // Without a pressed picture the normal one stays up during the touch, and the same holds for
    // the disabled state below.
    EXPECT_EQ(pixelAt(400, 400), (Color4B{255, 0, 0, 255}));
    touchUp(400, 400);
    none->setEnabled(false);
    EXPECT_EQ(pixelAt(400, 400), (Color4B{255, 0, 0, 255}));
    // The one message is from the missing file. Empty names mean no picture was asked for and log
    // nothing.
    EXPECT_EQ(logs.count("TextureCache"), 1);
}

TEST_F(ButtonTest, AButtonWhosePictureIsMissingKeepsItsFallbackSizeAndStillWorks) {
    Button* button = addButton();
    button->setFallbackSize({120, 80});
    EXPECT_EQ(button->getContentSize(), Size(100, 50));  // the picture is there: no change
    button->setNormalPicture("no/such/button.png");
    // Centred on (200, 200), the fallback covers x 140 to 260 and y 160 to 240. That is why y =
    // 239 shows the panel, y = 242 shows the background, and a tap at (255, 235) hits.
    EXPECT_EQ(button->getContentSize(), Size(120, 80));
    Color4B panel = pixelAt(200, 200);
    EXPECT_NE(panel, (Color4B{255, 255, 255, 255}));  // a plain panel shows where it is
    EXPECT_EQ(pixelAt(200, 239), panel);
    EXPECT_EQ(pixelAt(200, 242), (Color4B{255, 255, 255, 255}));
    tap(255, 235);  // inside the fallback size only
    EXPECT_EQ(take(), (std::vector<std::string>{"206 began", "206 ended"}));
    button->setNormalPicture(green_);  // the picture back: its own size again
    EXPECT_EQ(button->getContentSize(), Size(60, 30));
    EXPECT_EQ(pixelAt(200, 200), (Color4B{0, 255, 0, 255}));

    MenuItemImage* item = MenuItemImage::create("no/such/yes.png", "", [](Ref*) {});
    // The fallback size works on a menu item too, here set after its picture was already found
    // missing.
    item->setFallbackSize({150, 96});
    EXPECT_EQ(item->getContentSize(), Size(150, 96));
}

TEST_F(ButtonTest, CallbackMayRemoveTheButton) {
    Button* button = addButton();
    // The button leaves the scene while its own touch is still being delivered, so the code that
    // runs after the callback must cope with a button that has no parent.
    button->setTouchCallback([](Ref* sender, TouchEventType type) {
        if (type == TouchEventType::Ended)
            static_cast<Node*>(sender)->removeFromParent();
    });
    tap(200, 200);
    EXPECT_EQ(scene_->getChildByTag(206), nullptr);
}

TEST_F(ButtonTest, ImageViewHoldsChildrenInsideItsPicture) {
    ImageView* frame = ImageView::create(red_);
    // With the anchor at the corner, the position is the lower left of the picture, so it covers x
    // 100 to 200 and y 300 to 350.
    frame->setAnchorPoint({0, 0});
    frame->setPosition(100, 300);
    scene_->addChild(frame);
    ImageView* icon = ImageView::create(green_);
    icon->setPosition(60, 25);  // centred at (160, 325) in the world
    frame->addChild(icon, 10);
    EXPECT_EQ(frame->getBoundingBox(), Rect(100, 300, 100, 50));
    EXPECT_EQ(pixelAt(105, 305), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(160, 325), (Color4B{0, 255, 0, 255}));
    // The icon is 60 wide around x = 160 and starts at 130, so x = 125 still shows the picture
    // behind it.
    EXPECT_EQ(pixelAt(125, 325), (Color4B{255, 0, 0, 255}));
    tap(160, 325);  // image views take no touches
}
