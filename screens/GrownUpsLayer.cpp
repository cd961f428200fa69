/*
 * Builds the settings screen for adults and carries out what its controls ask. init() lays out the
 * texts, controls and progress bar, then a per-frame timer keeps the bar in step with
 * SaveAllPictures, which owns the run. Button touches meet in touchEvent(), which picks the action
 * by tag; the sliders go straight to AudioController. Deleting takes a detour through a Dialog,
 * whose answer comes back in onPositiveClick(). Export, progress and deletion write to one status
 * label, so the latest writer wins.
 */
#include "screens/GrownUpsLayer.h"

#include <cstdint>
#include <string>

#include "core/AudioController.h"
#include "core/SoundEffect.h"
#include "core/Texts.h"
#include "core/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileSystem.h"
#include "platform/KioskMode.h"
#include "share/FavExport.h"
#include "share/FavManager.h"
#include "share/SaveAllPictures.h"
#include "ui/VolumeSlider.h"

using namespace engine;

namespace {
constexpr const char* kFont = "dialog/Helvetica_Rounded_LT_Bold.ttf";
constexpr intptr_t kDeleteQuestion = 107;
const Color3B kInk{90, 56, 37};
constexpr float kProgressWidth = 400, kProgressHeight = 8;
constexpr float kRowLeft = 80;

// CK_VERSION has to expand to a string literal: it is joined to its neighbours at compile time, so
// a bare number there would not build.
const char* const kLicences = "Cupcake Kitchen " CK_VERSION
                              "\n"
                              "Font: Comfortaa, SIL Open Font License 1.1\n"
                              "Voice: CMU US SLT, Carnegie Mellon University (free licence)\n"
                              "Made with SDL2, SDL2_image, SDL2_mixer and SDL2_ttf (zlib licence), "
                              "FreeType (FreeType License), "
                              "pugixml and JSON for Modern C++ (MIT licence).";
}  // namespace

Scene* GrownUpsLayer::scene() {
    return Scene::createWithLayer<GrownUpsLayer>();
}

GrownUpsLayer* GrownUpsLayer::create() {
    return makeAutoreleased<GrownUpsLayer>();
}

bool GrownUpsLayer::init() {
    if (!Layer::init())
        return false;
    addChild(VisibleRect::createFullScreenPicture("start/favorite bg 768x1136.jpg"));
    Sprite* card = Sprite::create("grownups/card.png");
    card->setPosition(VisibleRect::getPosition(320, 480));
    addChild(card);
    // addTexts() and addProgressBar() have to come before showProgress(), which uses status_,
    // progress_ and progressFill_ without a null check.
    addTexts();
    addControls();
    addProgressBar();
    // Noted before showProgress() looks for itself: a run that ends between the two calls still
    // gets its closing notice. With no run under way the status line stays empty.
    saving_ = SaveAllPictures::getInstance()->isRunning();
    showProgress();
    schedule([this](float) { showProgress(); }, 0, "progress");

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, Event*) {
        Dialog::handleScreenKey(code, {this}, [this] { leave(); });
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          this);
    return true;
}

void GrownUpsLayer::onExit() {
    AudioController::getInstance()->storeVolumes();
    Layer::onExit();
}

void GrownUpsLayer::addTexts() {
    Label* title = Label::createWithTTF("For grown-ups", kFont, 40);
    title->setColor(kInk);
    title->setPosition(VisibleRect::getPosition(320, 790));
    addChild(title, 1);
    addRowTitle("Music", kMusicAt.y);
    addRowTitle("Sound effects", kEffectsAt.y);
    addRowTitle("Voice", kVoiceAt.y);
    addRowTitle("Kiosk mode", kKioskAt.y);

    status_ = Label::createWithTTF("", kFont, 22, {480, 0}, TextHAlignment::Center);
    status_->setColor(kInk);
    status_->setPosition(VisibleRect::getPosition(320, 282));
    addChild(status_, 1, kStatusTag);

    Label* licences = Label::createWithTTF(kLicences, kFont, 17, {480, 0}, TextHAlignment::Center);
    licences->setColor(kInk);
    licences->setPosition(VisibleRect::getPosition(320, 190));
    addChild(licences, 1);
}

void GrownUpsLayer::addRowTitle(const char* text, float y) {
    Label* label = Label::createWithTTF(text, kFont, 28);
    label->setColor(kInk);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(VisibleRect::getPosition(kRowLeft, y));
    addChild(label, 1);
}

void GrownUpsLayer::addControls() {
    AudioController* audio = AudioController::getInstance();
    auto store = [] { AudioController::getInstance()->storeVolumes(); };
    VolumeSlider* music = VolumeSlider::create(
        audio->getMusicVolume(),
        [](float value) { AudioController::getInstance()->previewMusicVolume(value); }, store);
    music->setPosition(VisibleRect::getPosition(kMusicAt.x, kMusicAt.y));
    addChild(music, 2, kMusicTag);
    VolumeSlider* effects = VolumeSlider::create(
        audio->getEffectsVolume(),
        [](float value) { AudioController::getInstance()->previewEffectsVolume(value); }, store);
    effects->setPosition(VisibleRect::getPosition(kEffectsAt.x, kEffectsAt.y));
    addChild(effects, 2, kEffectsTag);
    VolumeSlider* voice = VolumeSlider::create(
        audio->getVoiceVolume(),
        [](float value) { AudioController::getInstance()->previewVoiceVolume(value); }, store);
    voice->setPosition(VisibleRect::getPosition(kVoiceAt.x, kVoiceAt.y));
    addChild(voice, 2, kVoiceTag);

    // Made with the off picture whatever the mode is; showKioskSwitch() then finds the button by
    // its tag and corrects the picture, so it must follow this call.
    addButton("grownups/switch_off.png", VisibleRect::getPosition(kKioskAt.x, kKioskAt.y),
              kKioskTag);
    showKioskSwitch();
    if (FavExport::kAvailable) {
        addButton("grownups/button.png", VisibleRect::getPosition(kExportAt.x, kExportAt.y),
                  kExportTag, "Save all pictures");
    }
    addButton("grownups/button_danger.png", VisibleRect::getPosition(kDeleteAt.x, kDeleteAt.y),
              kDeleteTag, "Delete all pictures");

    Button* back =
        addButton("start/btn_last.png",
                  VisibleRect::getButtonPosition(10, 10, kBorderLeft, kBorderBottom), kBackTag);
    back->setAnchorPoint({0, 0});
}

// Returns the button already added and wired, so a caller can still adjust it, as addControls()
// does with the anchor of the back button. A null word leaves the picture bare.
Button* GrownUpsLayer::addButton(const char* picture, Vec2 place, int tag, const char* word) {
    Button* button = Button::create(picture);
    button->setPosition(place);
    button->setTouchCallback(
        [this](Ref* sender, TouchEventType type) { touchEvent(sender, type); });
    if (word) {
        Size size = button->getContentSize();
        Label* label = Label::createWithTTF(word, kFont, 26);
        label->setPosition(size.width / 2, size.height / 2 + 4);
        button->addChild(label);
    }
    addChild(button, 2, tag);
    return button;
}

void GrownUpsLayer::touchEvent(Ref* sender, TouchEventType type) {
    auto* button = dynamic_cast<Button*>(sender);
    if (type != TouchEventType::Ended || !button)
        return;
    switch (button->getTag()) {
        case kBackTag:
            leave();
            break;
        case kKioskTag:
            // The picture is chosen from isOn() read again after the change, not from the value
            // asked for, so the switch shows the mode that is really set.
            KioskMode::getInstance()->setOn(!KioskMode::getInstance()->isOn());
            showKioskSwitch();
            break;
        case kExportTag:
            exportAll();
            break;
        case kDeleteTag:
            askToDeleteAll();
            break;
        default:
            break;
    }
}

void GrownUpsLayer::showKioskSwitch() {
    if (auto* button = dynamic_cast<Button*>(getChildByTag(kKioskTag)))
        button->setNormalPicture(KioskMode::getInstance()->isOn() ? "grownups/switch_on.png"
                                                                  : "grownups/switch_off.png");
}

void GrownUpsLayer::exportAll() {
    SaveAllPictures* run = SaveAllPictures::getInstance();
    if (run->isRunning())
        return;
    run->start();
    saving_ = run->isRunning();
    // Shown at once, because a run that is already over when start() returns leaves saving_ false,
    // and showProgress() would then write nothing.
    showStatus(run->notice());
    showProgress();
}

void GrownUpsLayer::addProgressBar() {
    // The left edge is at 320 - 400 / 2 = 120, so the bar spans 120 to 520. The fill is a child of
    // the groove and is hidden along with it.
    progress_ = ColorLayer::create({222, 200, 186, 255}, kProgressWidth, kProgressHeight);
    // Between the delete button and a line of status.
    progress_->setPosition(VisibleRect::getPosition(320 - kProgressWidth / 2, 297));
    progressFill_ = ColorLayer::create({236, 120, 150, 255}, 0, kProgressHeight);
    progress_->addChild(progressFill_);
    addChild(progress_, 1, kProgressTag);
}

// Every frame: the bar and the count while pictures are being saved, and the
// notice of how many were saved once the run ends.
void GrownUpsLayer::showProgress() {
    SaveAllPictures* run = SaveAllPictures::getInstance();
    bool running = run->isRunning();
    progress_->setVisible(running);
    if (running) {
        // The cast keeps the fraction: 10 of 40 gives 0.25 and a fill 100 units wide, where
        // whole-number division would give 0. A total of 0 shows an empty bar instead of being
        // divided by.
        float part = run->total() ? static_cast<float>(run->done()) / run->total() : 0;
        progressFill_->setContentSize({kProgressWidth * part, kProgressHeight});
    }
    // Here saving_ still describes the previous frame. Just after a run it is true while running
    // is false, so the closing notice is written once; from then on the label is left alone and a
    // count of deleted pictures can stay.
    if (running || saving_)
        showStatus(run->notice());
    saving_ = running;
}

void GrownUpsLayer::askToDeleteAll() {
    if (getChildByTag(kDialogTag))
        return;
    Dialog::open(this, this, {kDeleteQuestion, texts::kDeleteAllFavorites});
}

void GrownUpsLayer::onPositiveClick(void* userData) {
    if (reinterpret_cast<intptr_t>(userData) == kDeleteQuestion)
        deleteAll();
}

void GrownUpsLayer::onNegativeClick(void*) {}

void GrownUpsLayer::deleteAll() {
    FavManager* favorites = FavManager::getInstance();
    // Called before the loop so that it works on a current list, and again after it so that the
    // manager does not go on listing files that are gone.
    favorites->getAllFavImage();
    FileSystem& files = FileSystem::getInstance();
    int deleted = 0;
    Array* names = favorites->getFavArray();
    // A null list skips the loop and the status reads "0 pictures deleted"; one removal reads "1
    // picture deleted". Path and name are joined with no separator added, and a file that cannot
    // be removed is left out of the count.
    for (size_t i = 0; names && i < names->count(); ++i) {
        auto* name = dynamic_cast<String*>(names->objectAtIndex(i));
        if (name && files.removeFile(files.getWritablePath() + name->value()))
            ++deleted;
    }
    favorites->getAllFavImage();
    playEffect("sound/delete.mp3");
    showStatus(std::to_string(deleted) + (deleted == 1 ? " picture" : " pictures") + " deleted");
}

void GrownUpsLayer::showStatus(const std::string& text) {
    status_->setString(text);
}

void GrownUpsLayer::leave() {
    // The button and the key can both arrive before the scene is gone; a second popScene() would
    // take away the screen underneath too.
    if (leaving_)
        return;
    leaving_ = true;
    Director::getInstance()->popScene();
    playEffect("sound/previouspage.mp3");
}
