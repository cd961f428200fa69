/*
 * Builds and runs a modal question: a dimming layer holds a content layer, which holds the popup
 * picture with its labels and button menu. Opening goes through create, init, the setters and then
 * addChild, because the setters write to labels made by init and the text is spoken once the
 * dialog is on stage. A tap passes through onClick and a short animation into close, which removes
 * the dialog and then tells the callback. Removal through closeOn skips close, so the callback
 * hears nothing.
 */
#include "ui/Dialog.h"

#include "core/Voice.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

using namespace engine;

namespace {
constexpr const char* kFont = "dialog/Helvetica_Rounded_LT_Bold.ttf";
constexpr float kPopupWidth = Dialog::kPopupSize.width, kPopupHeight = Dialog::kPopupSize.height;
constexpr float kPictureWidth = 416;  // the popup picture's width
}  // namespace

Dialog* Dialog::create(Size size, void* userData, int buttons) {
    auto* dialog = new Dialog();
    // Set before init runs, since init lays out by size_ and picks its buttons by buttons_.
    dialog->size_ = size;
    dialog->userData_ = userData;
    dialog->buttons_ = buttons;
    dialog->autorelease();
    return dialog->init() ? dialog : nullptr;
}

Dialog* Dialog::open(Node* parent, DialogCallback* listener, const DialogRequest& request) {
    Dialog* dialog = create(kOpenSize, reinterpret_cast<void*>(request.userData), request.buttons);
    dialog->setContentText(request.text);
    dialog->setPositiveBtnText("");
    dialog->setNegativeBtnText("");
    dialog->setCallback(listener);
    dialog->setFuncType(request.funcType);
    dialog->setAnchorPoint({0, 0});
    // The bottom-left corner of the visible area, in the parent's space.
    dialog->setPosition(parent->convertToNodeSpace({0, 0}));
    parent->addChild(dialog, request.z, request.tag);
    return dialog;
}

bool Dialog::closeOn(std::initializer_list<Node*> holders) {
    for (Node* holder : holders) {
        // Null holders are passed over, and the search stops at the first dialog found: with one
        // open on each of two holders, a call closes the first and leaves the second.
        if (Node* dialog = holder ? holder->getChildByTag(kTag) : nullptr) {
            holder->removeChild(dialog, true);
            return true;
        }
    }
    return false;
}

void Dialog::handleScreenKey(int keyCode, std::initializer_list<Node*> holders,
                             const std::function<void()>& onBack) {
    // closeOn runs whatever the key, so a back press that closes a question is used up by it and
    // does not reach onBack as well.
    if (!closeOn(holders) && keyCode == kKeyBack)
        onBack();
}

bool Dialog::init() {
    if (!ColorLayer::initWithColor({0, 0, 0, 150}))
        return false;
    Size visible = Director::getInstance()->getVisibleSize();

    contentLayer_ = ColorLayer::create({100, 0, 0, 0}, size_.width, size_.height);
    contentLayer_->setAnchorPoint({0.5f, 0.5f});
    // Starts at a tenth of its size; onEnterTransitionDidFinish brings it to full.
    contentLayer_->setScale(0.1f);
    addChild(contentLayer_, 0, kContentTag);

    Sprite* popup = Sprite::create("dialog/popup.png");
    popup->setContentSize({kPopupWidth, kPopupHeight});
    popup->setAnchorPoint({0.5f, 0.5f});
    // This is the popup's centre: on a visible area of 640 by 960, x is (640 - 208) / 2 = 216 and
    // y is 480. Dialog::answerAt repeats this arithmetic along with the menu's place and padding,
    // so a change of layout here has to be made there too.
    popup->setPosition((visible.width - kPopupWidth) * 0.5f, visible.height * 0.5f);
    contentLayer_->addChild(popup);

    titleLabel_ = Label::createWithTTF("", kFont, 40);
    titleLabel_->setPosition(contentLayer_->getContentSize().width / 2, kPopupHeight * 0.9f);
    popup->addChild(titleLabel_);

    contentLabel_ = Label::createWithTTF("", kFont, 25);
    contentLabel_->setDimensions(Size(static_cast<float>(static_cast<int>(size_.width * 0.8f)),
                                      static_cast<float>(static_cast<int>(size_.height * 0.4f))));
    contentLabel_->setHorizontalAlignment(TextHAlignment::Left);
    contentLabel_->setVerticalAlignment(TextVAlignment::Top);
    contentLabel_->setAnchorPoint({0.5f, 1});
    contentLabel_->setColor({255, 251, 240});
    popup->addChild(contentLabel_);

    MenuItemImage* positive =
        makeButton("dialog/ui02_btn_yes.png", kPositiveValue, {255, 255, 218}, &positiveLabel_);
    // A lone button is the negative one, so "ok" answers through onNegativeClick.
    MenuItemImage* negative =
        makeButton(buttons_ == 1 ? "dialog/ui02_btn_ok.png" : "dialog/ui02_btn_no.png",
                   kNegativeValue, {0, 0, 0}, &negativeLabel_);
    menu_ = buttons_ == 1 ? Menu::create({negative}) : Menu::create({negative, positive});
    // Two buttons 150 wide and 40 apart make a row of 340, with their centres 95 to each side of
    // the menu's position.
    menu_->alignItemsHorizontallyWithPadding(kButtonPadding);
    menu_->setPosition(size_.width / 2, size_.height * 0.2f);
    popup->addChild(menu_, 88);

    auto* blocker = EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    // A touch on the popup (not on a button, which takes its own) says the question again.
    blocker->onTouchBegan = [this, popup](Touch* touch, Event*) {
        // The picture is wider than the popup's logical box and centred on it.
        Rect picture((kPopupWidth - kPictureWidth) / 2, 0, kPictureWidth, kPopupHeight);
        // In the popup's own space the picture spans x from -104 to 312. A touch outside it says
        // nothing but is still claimed, which keeps it from what lies under the dialog.
        if (picture.containsPoint(popup->convertTouchToNodeSpace(touch)))
            Voice::say(contentLabel_->getString());
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker,
                                                                                          this);
    return true;
}

MenuItemImage* Dialog::makeButton(const char* picture, int value, Color3B textColor,
                                  Label** label) {
    MenuItemImage* item =
        MenuItemImage::create(picture, picture, "", [this](Ref* sender) { onClick(sender); });
    item->setFallbackSize(kButtonSize);  // still a button if its picture is damaged
    item->setUserValue(value);
    item->setAnchorPoint(kButtonAnchor);
    Size box = item->getContentSize();
    *label = Label::createWithTTF("", kFont, 30);
    (*label)->setDimensions(box);
    (*label)->setHorizontalAlignment(TextHAlignment::Center);
    (*label)->setVerticalAlignment(TextVAlignment::Center);
    (*label)->setAnchorPoint({0.5f, 0.5f});
    (*label)->setPosition(box.width / 4, box.height / 2);
    (*label)->setColor(textColor);
    item->addChild(*label);
    return item;
}

void Dialog::onEnter() {
    ColorLayer::onEnter();
}

void Dialog::onEnterTransitionDidFinish() {
    ColorLayer::onEnterTransitionDidFinish();
    contentLayer_->setScale(1);
    refreshPosition();
    // The text has to be set by now: a later setContentText changes the label without saying it.
    Voice::say(contentLabel_->getString());
}

void Dialog::onExit() {
    ColorLayer::onExit();
}

void Dialog::setContentText(const char* text) {
    contentLabel_->setString(text ? text : "");
    refreshPosition();
}

void Dialog::setTitleText(const char* text) {
    titleLabel_->setString(text ? text : "");
    refreshPosition();
}

void Dialog::setPositiveBtnText(const char* text) {
    positiveLabel_->setString(text ? text : "");
}

void Dialog::setNegativeBtnText(const char* text) {
    negativeLabel_->setString(text ? text : "");
}

void Dialog::refreshPosition() {
    // The label is anchored at its top edge, so a title 48 high in a box 227 high puts the top of
    // the text at 179. The title's height counts here, which is why setTitleText calls this too.
    contentLabel_->setPosition(size_.width / 2,
                               size_.height - titleLabel_->getContentSize().height);
}

void Dialog::onClick(Ref* sender) {
    if (!menu_->isEnabled())
        return;  // a close is already under way
    // Disabled before the animation starts, so a second tap in the 0.2 seconds until close cannot
    // answer twice.
    menu_->setEnabled(false);
    auto* item = dynamic_cast<MenuItem*>(sender);
    // Only kNegativeValue means no; a sender that is not a menu item counts as yes.
    bool positive = !item || item->getUserValue() != kNegativeValue;
    contentLayer_->runAction(Sequence::create(
        {Spawn::create({FadeOut::create(0.1f), ScaleTo::create(0.1f, 0)}), DelayTime::create(0.1f),
         CallFunc::create([this, positive] { close(positive); })}));
}

void Dialog::onBack() {
    // Closes at once, without onClick's animation or its check of the menu.
    close(true);
}

void Dialog::dismiss() {
    close(false);
}

void Dialog::close(bool positive) {
    // Taken before the removal, which may release the dialog.
    DialogCallback* callback = callback_;
    void* userData = userData_;
    DialogFuncType type = funcType_;
    // The dialog leaves its parent before the callback runs, so a listener that opens another
    // question there finds the tag free.
    removeFromParentAndCleanup(true);
    if (positive) {
        log("onBack -> %d", type);
    } else {
        log("dismiss -> %d", type);
    }
    if (!callback)
        return;
    positive ? callback->onPositiveClick(userData) : callback->onNegativeClick(userData);
}
