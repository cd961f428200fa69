/*
 * Puts a two-item image menu into a scene and checks its layout, its selection state and its
 * activations. The fixture writes three solid-coloured pictures, so a pixel read back tells which
 * item, and which state of it, is drawn at a point. Simulated touches then go to the menu, and a
 * shared callback appends the sender's user value to `activated_`. Comparing that vector shows
 * both which items fired and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

class MenuTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        no_ = dataDir() + "no.png";
        yes_ = dataDir() + "yes.png";
        pressed_ = dataDir() + "pressed.png";
        // The widths differ, so the gap is off centre: in menu coordinates "no" spans -130 to -10
        // and "yes" spans 30 to 130.
        ASSERT_TRUE(testsupport::writePicture(no_, 120, 60, {255, 0, 0, 255}));
        ASSERT_TRUE(testsupport::writePicture(yes_, 100, 60, {0, 255, 0, 255}));
        ASSERT_TRUE(testsupport::writePicture(pressed_, 100, 60, {0, 0, 255, 255}));
        scene_ = Scene::create();
        director()->runWithScene(scene_);
        frame();
    }

    // A "no" and a "yes" item (user values 1 and 99) in a row 40 apart, centred on (320, 200).
    Menu* addDialogMenu() {
        auto record = [this](Ref* sender) {
            activated_.push_back(static_cast<MenuItem*>(sender)->getUserValue());
        };
        // "no" uses one picture for both states, so only "yes" changes colour when it is selected.
        noItem_ = MenuItemImage::create(no_, no_, record);
        noItem_->setUserValue(1);
        yesItem_ = MenuItemImage::create(yes_, pressed_, record);
        yesItem_->setUserValue(99);
        yesItem_->setAnchorPoint({0.5f, 0.3f});
        Menu* menu = Menu::create({noItem_, yesItem_});
        menu->alignItemsHorizontallyWithPadding(40);
        menu->setPosition(320, 200);
        scene_->addChild(menu, 88);
        return menu;
    }

    Scene* scene_ = nullptr;
    std::string no_, yes_, pressed_;
    MenuItemImage* noItem_ = nullptr;
    MenuItemImage* yesItem_ = nullptr;
    std::vector<int> activated_;
};

TEST_F(MenuTest, ItemsInARowFortyApart) {
    addDialogMenu();
    Rect no = noItem_->getBoundingBox(), yes = yesItem_->getBoundingBox();
    EXPECT_FLOAT_EQ(yes.getMinX() - no.getMaxX(), 40);
    EXPECT_FLOAT_EQ(no.getMinX(), -130);  // 120 + 40 + 100 = 260 wide, centred on the origin
    EXPECT_FLOAT_EQ(yes.getMaxX(), 130);
    EXPECT_FLOAT_EQ(yesItem_->getPositionY(), 0);
    EXPECT_FLOAT_EQ(yes.getMinY(), -18);  // anchor (0.5, 0.3) of a 60-high picture
    EXPECT_EQ(pixelAt(320 - 125, 200), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(320 + 125, 200), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(320, 200), (Color4B{0, 0, 0, 255}));  // the gap
}

TEST_F(MenuTest, TheItemUnderTheLiftedFingerIsActivated) {
    addDialogMenu();
    // World x 400 is 80 in the menu, inside the 30 to 130 of "yes".
    tap(320 + 80, 200);
    EXPECT_EQ(activated_, (std::vector<int>{99}));

    touchDown(320 + 80, 200);
    EXPECT_TRUE(yesItem_->isSelected());
    EXPECT_EQ(pixelAt(320 + 80, 200), (Color4B{0, 0, 255, 255}));  // the selected picture
    // The selection follows the finger, so the item under it at the lift counts, not the one first
    // pressed.
    touchMove(320 - 80, 200);                                      // onto "no"
    EXPECT_FALSE(yesItem_->isSelected());
    EXPECT_TRUE(noItem_->isSelected());
    touchUp(320 - 80, 200);
    EXPECT_FALSE(noItem_->isSelected());
    touchDown(320 - 80, 200);
    touchUp(320, 300);  // lifted off every item
    // A cancelled touch ends over an item and still must not fire it, so the vector gains nothing
    // after the 1.
    touchDown(320 - 80, 200);
    touchCancel(320 - 80, 200);
    tap(320, 200);  // the gap
    EXPECT_EQ(activated_, (std::vector<int>{99, 1}));
}

TEST_F(MenuTest, DisabledOrHiddenMenuDoesNothing) {
    Menu* menu = addDialogMenu();
    menu->setEnabled(false);
    tap(320 + 80, 200);
    // A disabled menu does not even select the item, which a check of the callback alone would
    // miss.
    touchDown(320 + 80, 200);
    EXPECT_FALSE(yesItem_->isSelected());
    touchUp(320 + 80, 200);
    menu->setEnabled(true);
    yesItem_->setEnabled(false);
    tap(320 + 80, 200);
    yesItem_->setEnabled(true);
    menu->setVisible(false);
    tap(320 + 80, 200);
    EXPECT_TRUE(activated_.empty());

    menu->setVisible(true);
    touchDown(320 + 80, 200);
    menu->setEnabled(false);  // a close already under way: the lifted finger does nothing
    touchUp(320 + 80, 200);
    EXPECT_TRUE(activated_.empty());
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    Menu* menu = addDialogMenu();
    menu->setTag(129);
    // This replaces the recording callback. The menu leaves the scene while its own touch handling
    // is still running, so that handling has to survive the removal.
    yesItem_->setCallback([menu](Ref*) { menu->removeFromParent(); });
    tap(320 + 80, 200);
    EXPECT_EQ(scene_->getChildByTag(129), nullptr);
}
