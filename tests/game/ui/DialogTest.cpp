/*
 * Opens dialogs on an empty screen, taps their buttons at world positions and checks which answer
 * reaches the callback. The value given at creation comes back with the answer, so each test sees
 * both the kind of answer and whose it was. Closing takes some time, so tests step the clock
 * before they look for the dialog's tag on the screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "tests/support/game/GameFixture.h"
#include "ui/Dialog.h"

using namespace engine;

namespace {

// Keeps one list per kind of answer, so a double answer shows up as a second entry. The data
// pointer only carries a number such as 105 and must not be dereferenced.
struct Answers : DialogCallback {
    std::vector<intptr_t> positive, negative;
    void onPositiveClick(void* data) override {
        positive.push_back(reinterpret_cast<intptr_t>(data));
    }
    void onNegativeClick(void* data) override {
        negative.push_back(reinterpret_cast<intptr_t>(data));
    }
};

}  // namespace

class DialogTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        screen_ = runEmptyScreen();
    }
    // Adds the dialog under tag 129, which the tests use to find or remove it, and runs a frame so
    // that it is on stage before a tap. The callback is optional because a dialog must also close
    // without one.
    Dialog* open(int buttons, intptr_t data = 105, bool withCallback = true) {
        Dialog* dialog = Dialog::create({408, 227}, reinterpret_cast<void*>(data), buttons);
        dialog->setContentText("Are you sure you want to start over?");
        dialog->setPositiveBtnText("");
        dialog->setNegativeBtnText("");
        if (withCallback)
            dialog->setCallback(&answers_);
        screen_->addChild(dialog, 9999, 129);
        frame();
        return dialog;
    }
    // The world point at the middle of menu item `index`.
    Vec2 itemCentre(Dialog* dialog, size_t index) {
        // With two buttons, index 0 is "no" and 1 is "yes"; with one button, index 0 is "ok". Half
        // the item's size is its middle in its own space, and the conversion adds the places of
        // its parents.
        Node* item = dialog->getMenu()->getChildren()[index];
        Size size = item->getContentSize();
        return item->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    Layer* screen_ = nullptr;
    Answers answers_;
};

TEST_F(DialogTest, LayoutOfTheTwoButtonDialog) {
    Dialog* dialog = open(2);
    EXPECT_EQ(dialog->getChildByTag(Dialog::kContentTag)->getScale(), 1);
    EXPECT_EQ(dialog->getContentLabel()->getContentSize(), Size(326, 90));
    auto& items = dialog->getMenu()->getChildren();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(static_cast<MenuItem*>(items[0])->getUserValue(),
              Dialog::kNegativeValue);  // "no" on the left
    EXPECT_EQ(static_cast<MenuItem*>(items[1])->getUserValue(), Dialog::kPositiveValue);
    // Measured between the facing edges of the two boxes, so the anchors and widths of the items
    // do not matter.
    float gap = items[1]->getBoundingBox().getMinX() - items[0]->getBoundingBox().getMaxX();
    EXPECT_NEAR(gap, 40, 0.01);
    // The menu sits at half the width, 408 / 2 = 204, and a fifth of the height, about 45.4.
    EXPECT_EQ(dialog->getMenu()->getPosition(), Vec2(204, 227 * 0.2f));
}

TEST_F(DialogTest, YesAnswersOnceEvenWhenTappedTwice) {
    Dialog* dialog = open(2);
    // Both points are taken before the first tap, since that tap starts closing the dialog.
    Vec2 yes = itemCentre(dialog, 1), no = itemCentre(dialog, 0);
    tap(yes.x, yes.y);
    // The second tap goes to the other button, so a late answer would land in the negative list.
    tap(no.x, no.y);
    step(0.5f);
    EXPECT_EQ(answers_.positive, std::vector<intptr_t>{105});
    EXPECT_TRUE(answers_.negative.empty());
    EXPECT_EQ(screen_->getChildByTag(129), nullptr);
}

TEST_F(DialogTest, TheOneButtonDialogHasOnlyOkWhichAnswersNegative) {
    // The lone button reports through onNegativeClick, so a caller who waits for the positive
    // answer never hears from it.
    Dialog* dialog = open(1, 106);
    ASSERT_EQ(dialog->getMenu()->getChildrenCount(), 1u);
    Node* ok = dialog->getMenu()->getChildren()[0];
    EXPECT_EQ(ok->getAnchorPoint(), Vec2(0.5f, 0.3f));
    Vec2 centre = itemCentre(dialog, 0);
    tap(centre.x, centre.y);
    step(0.3f);
    EXPECT_EQ(answers_.negative, std::vector<intptr_t>{106});
}

TEST_F(DialogTest, TouchesOutsideThePopupReachNothingBelow) {
    int below = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // Counts the touch and claims it. The dialog is a child of this screen and lies above it, so
    // it gets the touch first and must swallow it to keep the count at 0.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++below, true; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, screen_);
    open(2);
    tap(20, 20);
    step(0.3f);
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(answers_.positive.empty() && answers_.negative.empty());
}

TEST_F(DialogTest, RemovalByTagGivesNoAnswerAndNoCallbackStillCloses) {
    open(2);
    screen_->removeChildByTag(129);
    step(0.3f);
    EXPECT_TRUE(answers_.positive.empty() && answers_.negative.empty());

    // Tag 129 is free again after the removal above. With no callback set, the proof of closing is
    // that the tag is gone.
    Dialog* dialog = open(2, 101, false);
    dialog->setFuncType(101);
    Vec2 no = itemCentre(dialog, 0);
    tap(no.x, no.y);
    step(0.3f);
    EXPECT_EQ(screen_->getChildByTag(129), nullptr);
}
