/*
 * Builds the favorites gallery and turns its touches and keys into two results: leaving, and
 * exporting the selected picture. init() loads the pictures, then adds the buttons, the carousel
 * and the key listener. The back button and a yes to the leave question meet in leave(), which
 * pops the scene; onExit() then has the manager delete what was set aside. The export button goes
 * through the parental gate to exportSelected(), which pairs the carousel's index with the
 * manager's list, so both must keep the same order.
 */
#include "share/FavLayer.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/SoundEffect.h"
#include "core/Texts.h"
#include "core/VisibleRect.h"
#include "core/Voice.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileSystem.h"
#include "platform/ParentalGate.h"
#include "share/FavExport.h"
#include "share/FavManager.h"
#include "share/ScaleScrollView.h"
#include "platform/ParentalGate.h"
#include "ui/HintHand.h"
#include "ui/IdleHelp.h"

using namespace engine;

namespace {
// Handed to the dialog with the question and compared in onPositiveClick(), to tell which question
// was answered.
constexpr intptr_t kLeaveQuestion = 101;
constexpr const char* kBackground = "start/favorite bg 768x1136.jpg";
constexpr const char* kBackPicture = "start/btn_last.png";
constexpr const char* kExportPicture = "grownups/btn_export.png";
constexpr int kHandZ = 150;
}  // namespace

Scene* FavLayer::scene() {
    return Scene::createWithLayer<FavLayer>();
}

FavLayer* FavLayer::create() {
    return makeAutoreleased<FavLayer>();
}

bool FavLayer::init() {
    if (!Layer::init())
        return false;
    // Every picture of the first frame, decoded side by side: the gallery opens
    // after the slowest of them instead of after all in turn.
    std::vector<std::string> pictures = ScaleScrollView::picturesItShows();
    // The same pictures as the nodes below ask for, so that these find them already in the cache.
    pictures.insert(pictures.end(), {VisibleRect::fullScreenPicture(kBackground), kBackPicture});
    if (FavExport::kAvailable)
        pictures.emplace_back(kExportPicture);
    Director::getInstance()->getTextureCache()->addImages(pictures);
    addChild(VisibleRect::createFullScreenPicture(kBackground));

    Button* back = Button::create(kBackPicture, "", "");
    back->setFallbackSize({kBackSize, kBackSize});  // still a button if its picture is damaged
    back->setAnchorPoint({0, 0});
    back->setPosition(
        VisibleRect::getButtonPosition(kBackMargin, kBackMargin, kBorderLeft, kBorderBottom));
    back->setTouchCallback([this](Ref* sender, TouchEventType type) { touchEvent(sender, type); });
    addChild(back, 10, kBackBtnTag);

    if (FavExport::kAvailable) {
        Button* exportButton = Button::create(kExportPicture);
        exportButton->setFallbackSize({80, 80});
        exportButton->setOpacity(190);  // for grown-ups: there, but quieter than the child's
        // With the anchor in the top right corner, the margins of 10 count from that corner of the
        // button to the screen's borders.
        exportButton->setAnchorPoint({1, 1});
        exportButton->setPosition(VisibleRect::getButtonPosition(10, 10, kBorderRight, kBorderTop));
        exportButton->setTouchCallback(
            [this](Ref* sender, TouchEventType type) { touchEvent(sender, type); });
        addChild(exportButton, 10, kExportBtnTag);
    }

    scaleScrollView_ = ScaleScrollView::create();
    // Without a carousel the screen still opens and can be left, so the methods that use the field
    // test it for null first.
    if (scaleScrollView_) {
        scaleScrollView_->setPosition(VisibleRect::getPosition(0, 0, kBorderNone, kBorderNone));
        addChild(scaleScrollView_, 99, kCarouselTag);
    }
    // Needs the carousel in place, since the spoken line depends on its frames.
    showHelp(false);
    IdleHelp::attach(this, [this] { showHelp(true); });

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, Event* event) { onKeyReleased(code, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          this);
    return true;
}

// An empty gallery, or a missing carousel, gets its own line; one picture gets the gallery line
// but no hand, having no neighbor to swipe to.
void FavLayer::showHelp(bool again) {
    bool several = scaleScrollView_ && scaleScrollView_->getFrames().size() > 1;
    bool any = scaleScrollView_ && !scaleScrollView_->getFrames().empty();
    Voice::say(any ? texts::kGalleryLine : texts::kEmptyGalleryLine);
    // The hand would hide the picture the child came to see: it waits for idle help.
    if (!several || !again)
        return;
    Vec2 from = VisibleRect::getPosition(500, 450), to = VisibleRect::getPosition(160, 450);
    HintHand::remind(HintHand::Gesture::SwipeGallery, this, from, to, kHandZ);
}

void FavLayer::onExit() {
    Layer::onExit();
    // Nothing is pushed over the gallery: leaving the stage is closing it
    // (popped, or the game ending with it open).
    FavManager::getInstance()->removeSetAside();
}

void FavLayer::touchEvent(Ref* sender, TouchEventType type) {
    if (type != TouchEventType::Ended)
        return;
    auto* button = dynamic_cast<Button*>(sender);
    if (button && button->getTag() == kBackBtnTag)
        leave();
    if (button && button->getTag() == kExportBtnTag)
        ParentalGate::show([this] { exportSelected(); });
}

void FavLayer::onKeyReleased(int keyCode, Event*) {
    Dialog::handleScreenKey(keyCode, {this, scaleScrollView_}, [this] {
        Dialog::open(this, this, {kLeaveQuestion, texts::kStartOver, 2, kDialogTag, 9999, 101});
    });
}

// The pointer carries a number and is compared as one, never followed.
void FavLayer::onPositiveClick(void* data) {
    if (reinterpret_cast<intptr_t>(data) == kLeaveQuestion)
        leave();
}

void FavLayer::onNegativeClick(void*) {}

void FavLayer::leave() {
    // The pop takes effect at the next frame; a second one in the same frame
    // would also pop the home screen beneath (and with it end the game).
    if (leaving_)
        return;
    // Nothing resets it, so a layer that has left once cannot pop a second scene.
    leaving_ = true;
    Director::getInstance()->popScene();
    playEffect("sound/previouspage.mp3");
}

// Finds the favorite by the carousel's index in the manager's list of file names. With three
// names, index 2 gives the last; 3, or the -1 that stands for no carousel, gives no name and ends
// in a notice.
void FavLayer::exportSelected() {
    FavManager* favorites = FavManager::getInstance();
    Array* names = favorites->getFavArray();
    int index = scaleScrollView_ ? scaleScrollView_->getCurIdx() : -1;
    auto* name = names && index >= 0 && static_cast<size_t>(index) < names->count()
                     ? dynamic_cast<String*>(names->objectAtIndex(static_cast<size_t>(index)))
                     : nullptr;
    if (!name) {
        showExportNotice("There is no picture to save.");
        return;
    }
    // The list holds bare file names, while the copy wants a full path.
    std::string source = FileSystem::getInstance().getWritablePath() + name->value();
    std::string folder = FavExport::picturesFolder();
    // The copy is over before the notice is made, so the text tells its real outcome; an empty
    // path means it failed.
    bool saved = !FavExport::exportPicture(source, folder).empty();
    showExportNotice(saved ? "Saved in " + folder : "The picture could not be saved.");
}

// A line of text over the top of the gallery for three seconds.
void FavLayer::showExportNotice(const std::string& text) {
    // A notice still showing goes first, so that two texts don't overlap and the tag keeps naming
    // one child.
    if (Node* old = getChildByTag(kExportNoticeTag))
        removeChild(old, true);
    auto* notice = Label::createWithTTF(text, "dialog/Helvetica_Rounded_LT_Bold.ttf", 26, {520, 0},
                                        TextHAlignment::Center);
    notice->setColor({90, 56, 37});
    notice->setPosition(VisibleRect::getPosition(320, 850));
    addChild(notice, 200, kExportNoticeTag);
    // RemoveSelf comes last: fading alone would leave an invisible label in the tree.
    notice->runAction(
        Sequence::create({DelayTime::create(2.5f), FadeOut::create(0.5f), RemoveSelf::create()}));
}
