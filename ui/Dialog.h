#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Menu;
class MenuItemImage;
}  // namespace engine

// What a dialog's listener hears: which button closed it, with the user data
// the dialog was made with.
class DialogCallback {
  public:
    virtual void onNegativeClick(void* userData) = 0;
    virtual void onPositiveClick(void* userData) = 0;
};

// A tag only logged by the dialog (the back-key confirmations set 101).
using DialogFuncType = int;

// What a screen asks with Dialog::open.
struct DialogRequest {
    intptr_t userData = 0;  // handed back to the listener with the answer
    const char* text = "";
    int buttons = 2;  // 1 ("ok") or 2 ("no", "yes")
    int tag = 129;    // the screens' dialog tag
    int z = 9999;
    DialogFuncType funcType = 0;
};

// The game's one popup: dims the screen, swallows every touch its buttons do
// not take, and when a button is tapped plays a short closing animation,
// removes itself and reports the answer once. Removing it by its tag (129 on
// the screens) closes it without an answer.
// Ownership: the children are the scene graph's; the callback is not owned.
class Dialog : public engine::ColorLayer {
  public:
    // A dialog of `size` (width, height) with `buttons` 1 ("ok") or 2 ("no", "yes").
    static Dialog* create(engine::Size size, void* userData, int buttons);
    // A dialog of the game's size for `request`, added to `parent` so that it
    // covers the visible area, answering `listener`.
    static Dialog* open(engine::Node* parent, DialogCallback* listener,
                        const DialogRequest& request);
    // Closes without an answer the dialog tagged kTag on the first of `holders`
    // that has one; false when none had one.
    static bool closeOn(std::initializer_list<engine::Node*> holders);
    // The screens' key rule: any key closes a dialog that is up on one of
    // `holders`; with none up, the back key calls `onBack`.
    static void handleScreenKey(int keyCode, std::initializer_list<engine::Node*> holders,
                                const std::function<void()>& onBack);

    virtual void setContentText(const char* text);
    virtual void setPositiveBtnText(const char* text);
    virtual void setNegativeBtnText(const char* text);
    virtual void setTitleText(const char* text);
    virtual DialogFuncType getFuncType() const { return funcType_; }
    virtual void setFuncType(DialogFuncType type) { funcType_ = type; }

    void setCallback(DialogCallback* callback) { callback_ = callback; }
    // Places the content label below the title.
    void refreshPosition();
    // The action of both buttons.
    void onClick(engine::Ref* sender);
    // Closes with the positive answer.
    void onBack();
    // Closes with the negative answer.
    void dismiss();

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // For tests: the menu of the buttons and the content label.
    engine::Menu* getMenu() const { return menu_; }
    engine::Label* getContentLabel() const { return contentLabel_; }

    static constexpr int kTag = 129;       // the tag open() gives unless asked otherwise
    static constexpr int kContentTag = 1;  // the popup's layer that grows in, a child of the dialog
    // The layout of a dialog from open(): its box, the popup's logical size (the
    // popup placed by the visible area's size, in its middle row), the answer
    // buttons (the size of their pictures, each anchored kButtonAnchor) in a row
    // kButtonPadding apart.
    static constexpr engine::Size kOpenSize{408, 227};
    static constexpr engine::Size kPopupSize{208, 277};
    static constexpr engine::Size kButtonSize{150, 96};
    static constexpr float kButtonPadding = 40;
    static constexpr engine::Vec2 kButtonAnchor{0.5f, 0.3f};
    // The middle of answer `index` (0: "no" or "ok", 1: "yes") of a dialog from
    // open() with `buttons` buttons, on a visible area of `visible` points.
    static constexpr engine::Vec2 answerAt(engine::Size visible, int buttons, int index) {
        // The menu sits in the popup's box, whose centre is the popup's place.
        engine::Vec2 popup{(visible.width - kPopupSize.width) / 2 - kPopupSize.width / 2,
                           visible.height / 2 - kPopupSize.height / 2};
        engine::Vec2 menu = popup + engine::Vec2(kOpenSize.width / 2, kOpenSize.height * 0.2f);
        float row = kButtonSize.width * static_cast<float>(buttons) +
                    kButtonPadding * static_cast<float>(buttons - 1);
        return {menu.x - row / 2 +
                    (kButtonSize.width + kButtonPadding) * static_cast<float>(index) +
                    kButtonSize.width / 2,
                menu.y + (0.5f - kButtonAnchor.y) * kButtonSize.height};
    }
    static constexpr int kNegativeValue = 1;
    static constexpr int kPositiveValue = 99;

  private:
    engine::MenuItemImage* makeButton(const char* picture, int value, engine::Color3B textColor,
                                      engine::Label** label);
    void close(bool positive);

    engine::Label* titleLabel_ = nullptr;
    engine::ColorLayer* contentLayer_ = nullptr;
    engine::Label* contentLabel_ = nullptr;
    engine::Label* positiveLabel_ = nullptr;
    engine::Label* negativeLabel_ = nullptr;
    DialogCallback* callback_ = nullptr;
    engine::Size size_;
    int buttons_ = 2;
    void* userData_ = nullptr;
    engine::Menu* menu_ = nullptr;
    DialogFuncType funcType_ = 0;
};
