/*
 * Runs the decoration screen by passing taps on the type strip, the unit panel, the colour row and
 * the buttons on to one MakeLayer composition. That composition sits in a file-level pointer, and
 * `owner_` tells which screen may clear it when a rebuilt screen and the one it replaces overlap.
 * A chosen unit goes through unitSelected() to the composition, then the panel is hidden and
 * removed a moment later. The colour row and the undo button are not told of changes: scheduled
 * functions read the composition's state again and again.
 */
#include "decoration/DecorationLayer.h"

#include "core/GameMaster.h"
#include "core/SoundEffect.h"
#include "core/Texts.h"
#include "core/VisibleRect.h"
#include "decoration/ColourRow.h"
#include "core/Voice.h"
#include "decoration/MakeLayer.h"
#include "decoration/TypeSelView.h"
#include "decoration/UnitSelView.h"
#include "engine/actions/CompositeActions.h"
#include "engine/app/Director.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "platform/AdsLoadingLayer.h"
#include "platform/AdsManager.h"
#include "ui/HintHand.h"
#include "ui/IdleHelp.h"

using namespace engine;

namespace {

// Next and reset stay above the open unit panel, whose grid reaches under the reset
// button: a button the child sees is a button that takes the touch.
constexpr int kNextBtnZ = DecorationLayer::kPanelZ + 2;
constexpr int kResetBtnZ = DecorationLayer::kPanelZ + 2;
// Used when the composition is added again on entering the screen, to put it below the children at
// zero and above.
constexpr int kMakeLayerZ = -1;
constexpr const char* kUndoSound = "sound/previouspage.mp3";

// The screen's composition and type strip, one decoration screen being alive at a time
// (the newest one, `owner_`, when a screen built again replaces another).
MakeLayer* makeLayer_ = nullptr;
TypeSelView* typeSelView_ = nullptr;
DecorationLayer* owner_ = nullptr;

}  // namespace

Scene* DecorationLayer::scene() {
    return Scene::createWithLayer<DecorationLayer>();
}

DecorationLayer* DecorationLayer::create() {
    return makeAutoreleased<DecorationLayer>();
}

MakeLayer* DecorationLayer::getMakeLayer() {
    return makeLayer_;
}

// If a replacement's init() has already run, `typeSelView_` and `owner_` belong to the new screen;
// both tests then fail and this one clears nothing.
DecorationLayer::~DecorationLayer() {
    // The strip dies with the screen; the composition may still be held by the
    // share screen, but it is no longer this screen's to take back.
    if (typeSelView_ && typeSelView_->getParent() == this)
        typeSelView_ = nullptr;
    if (owner_ != this)
        return;  // a screen built again has taken the composition over
    owner_ = nullptr;
    // Members are destroyed after this body, so `heldMakeLayer_` still keeps the composition alive
    // while the pointers to it are compared and cleared.
    if (makeLayer_ && GameMaster::getInstance()->getMakeNode() == makeLayer_)
        GameMaster::getInstance()->setMakeNode(nullptr);
    makeLayer_ = nullptr;
}

bool DecorationLayer::init() {
    if (!BaseLayer::init())
        return false;
    typeSelView_ = TypeSelView::create(0);
    if (typeSelView_) {
        Vec2 at = VisibleRect::getPosition(0, 0, kBorderNone, kBorderTop);
        typeSelView_->setPosition(at);
        typeSelView_->fitRoom(Director::getInstance()->getVisibleSize().width - at.x);
        typeSelView_->setDelegate(this);
        addChild(typeSelView_, kTypeStripZ, kTypeStripTag);
    }
    // This has to be worked out before `owner_` is set below, since a non-null `owner_` here means
    // an earlier screen is still alive to take the cupcake from. The counted reference keeps the
    // composition alive while it changes parents.
    RefPtr<MakeLayer> kept(GameMaster::getInstance()->isRebuilding() && owner_ ? makeLayer_ : nullptr);
    owner_ = this;
    makeLayer_ = kept ? kept.get() : MakeLayer::create();
    heldMakeLayer_ = makeLayer_;
    if (makeLayer_) {
        if (kept) {
            kept->removeFromParentAndCleanup(false);
            kept->fitVisibleArea();
        }
        makeLayer_->setPosition(VisibleRect::getPosition(0, 0, kBorderNone, kBorderNone));
        addChild(makeLayer_);
        // Only a new composition gets the default unit; one taken over already carries the child's
        // work.
        if (!kept)
            makeLayer_->showDefaultDecorationUnit();
        // Set on a composition taken over as well, because the function it was given before
        // captured the old screen.
        makeLayer_->setDropOffArea([this](const Vec2& point) { return isOverSelectors(point); });
    }
    initUndo();
    initColourRow();
    return true;
}

void DecorationLayer::initColourRow() {
    colourRow_ = ColourRow::create();
    colourRow_->setPosition(VisibleRect::getPosition(0, 0, kBorderNone, kBorderNone));
    // Captures nothing and looks up the file-level pointer at the moment of the tap.
    colourRow_->setTapped([](int index) {
        if (makeLayer_)
            makeLayer_->chooseColour(index);
    });
    addChild(colourRow_, kColourRowZ, kColourRowTag);
    // The first call sets the row right at once; after that the schedule notices changes of
    // frosting, pen or panel without anyone reporting them.
    updateColourRow();
    schedule([this](float) { updateColourRow(); }, 0, "colourRow");
}

void DecorationLayer::updateColourRow() {
    bool pen = makeLayer_ && makeLayer_->isPenChosen();
    // `unitSelView_` stays set until a closing panel is really removed, so the row comes back only
    // after kPanelRemoveSeconds, not when the panel is hidden.
    bool shown = makeLayer_ && (pen || makeLayer_->hasPaintableCoat()) && !unitSelView_;
    colourRow_->setVisible(shown);
    if (!shown)
        return;
    // The pen has no colours of its own: its row starts with the first colour.
    colourRow_->showFor(pen ? "" : makeLayer_->getFrostingPicture());
    colourRow_->setChosen(makeLayer_->getColour());
}

void DecorationLayer::initUndo() {
    // Bottom left, where the step screens keep their last-page button (not used here).
    undoBtn_ = Button::create("start/btn_undo.png", "", "");
    undoBtn_->setAnchorPoint({0, 0});
    undoBtn_->setPosition(VisibleRect::getButtonPosition(
        kButtonMargin, kBannerHeight + kButtonMargin, kBorderLeft, kBorderBottom));
    undoBtn_->setTouchCallback([this](Ref*, TouchEventType type) {
        if (type == TouchEventType::Ended)
            undoBtnClicked();
    });
    // Hidden until onEnterTransitionDidFinish() shows it together with next and reset.
    undoBtn_->setVisible(false);
    addChild(undoBtn_, kUndoBtnZ, kUndoTag);
    // Faint while there is nothing to take back.
    schedule(
        [this](float) {
            bool can = makeLayer_ && makeLayer_->canUndo();
            undoBtn_->setOpacity(can ? 255 : kFaintOpacity);
        },
        0, "undoState");
}

// Does nothing while a panel exists, including the short time when it is hidden and waits for
// removal. The faint button still takes taps; undo() then reports that nothing changed and no
// sound is played.
void DecorationLayer::undoBtnClicked() {
    if (unitSelView_ || !makeLayer_)
        return;
    if (makeLayer_->undo())
        playEffect(kUndoSound);
}

// The composition asks this through its drop-off area. The panel counts only while visible, so one
// that is waiting for removal no longer catches a dropped item.
bool DecorationLayer::isOverSelectors(const Vec2& point) const {
    if (typeSelView_ && typeSelView_->getTypeSelTableView() &&
        typeSelView_->getTypeSelTableView()->getViewRectInWorld().containsPoint(point))
        return true;
    return unitSelView_ && unitSelView_->isVisible() && unitSelView_->getUnitSelTableView() &&
           unitSelView_->getUnitSelTableView()->getViewRectInWorld().containsPoint(point);
}

// Runs on arrival and again when the share screen closes, so each step here must bear being
// repeated.
void DecorationLayer::onEnterTransitionDidFinish() {
    BaseLayer::onEnterTransitionDidFinish();
    AdsManager::getInstance()->showAds(kTypeBannerAds);

    nextBtn_->setVisible(true);
    // Next is locked for kNextLockSeconds after each arrival, so a tap left over from the screen
    // before does not press it.
    nextBtn_->setTouchEnabled(false);
    Button* next = nextBtn_;
    runAction(Sequence::create({DelayTime::create(kNextLockSeconds),
                                CallFunc::create([next] { next->setTouchEnabled(true); })}));

    if (makeLayer_) {
        // The composition may be under the share screen or still under this one; it is taken from
        // whichever parent it has and added here at kMakeLayerZ. The counted reference covers the
        // moment without a parent.
        RefPtr<MakeLayer> keep(makeLayer_);
        makeLayer_->removeFromParentAndCleanup(false);
        addChild(makeLayer_, kMakeLayerZ);
        makeLayer_->backToDecLayer();
    }

    resetBtn_->setVisible(true);
    undoBtn_->setVisible(true);
    reorderChild(nextBtn_, kNextBtnZ);
    reorderChild(resetBtn_, kResetBtnZ);
    if (unitSelView_)
        unitSelView_->getUnitSelTableView()->reloadData();
    // Keeps the line from being said again when the child comes back from the share screen.
    if (!greeted_) {
        greeted_ = true;
        Voice::say(texts::kDecorateLine);
    }
}

void DecorationLayer::idleHelp() {
    // Something to undo stands for "the child has changed something", so once every change is
    // taken back the first line is used again.
    if (makeLayer_ && makeLayer_->canUndo()) {
        IdleHelp::bounce(nextBtn_);
        Voice::say(texts::kFinishedLine);
    } else {
        Voice::say(texts::kDecorateLine);
    }
}

void DecorationLayer::onExit() {
    BaseLayer::onExit();
}

void DecorationLayer::showUnitView() {
    // A panel that is still closing is dropped at once, so the screen never has two. The removal
    // already queued for it in removeUnitView() then finds another panel in `unitSelView_` and
    // leaves that pointer alone.
    if (unitSelView_) {
        unitSelView_->removeFromParent();
        unitSelView_ = nullptr;
    }
    unitSelView_ = UnitSelView::create(0);
    if (unitSelView_) {
        unitSelView_->setPosition(VisibleRect::getPosition(
            UnitSelView::kPanelAt.x, UnitSelView::kPanelAt.y, kBorderNone, kBorderNone));
        unitSelView_->setDelegate(this);
        addChild(unitSelView_, kPanelZ, kPanelTag);
    }
    if (makeLayer_)
        makeLayer_->unitShow();
}

void DecorationLayer::removeUnitView() {
    if (unitSelView_) {
        UnitSelView* panel = unitSelView_;
        // Hidden at once but removed later. The composition goes back to decorating straight away,
        // without waiting for the removal.
        panel->setVisible(false);
        // Held until the removal: the panel may be dropped from the screen meanwhile.
        RefPtr<UnitSelView> held(panel);
        runAction(Sequence::create(
            {DelayTime::create(kPanelRemoveSeconds), CallFunc::create([this, held] {
                 held->removeFromParent();
                 if (unitSelView_ == held.get())
                     unitSelView_ = nullptr;
             })}));
    }
    if (makeLayer_)
        makeLayer_->backToDecLayer();
}

void DecorationLayer::unitSelected(const char* imageName) {
    if (makeLayer_) {
        // Counted before the update, because not every unit adds an item; a hint about dragging
        // makes sense only when the list has grown.
        size_t items = makeLayer_->getDecorations().size();
        makeLayer_->updateUnit(imageName);
        // The first sticker: a hand shows that it is dragged into place.
        if (makeLayer_->getDecorations().size() > items &&
            HintHand::show(HintHand::Gesture::DragSticker, this,
                           makeLayer_->convertToWorldSpace(MakeLayer::kNewItemPosition),
                           makeLayer_->convertToWorldSpace(MakeLayer::kFrostingPosition +
                                                           Vec2(10, 140)),
                           kUndoBtnZ + 1))
            Voice::say(texts::kDragStickersLine);
    }
    removeUnitView();
    if (typeSelView_)
        typeSelView_->resetTypeSelView();
}

void DecorationLayer::nextBtnClicked() {
    BaseLayer::nextBtnClicked();
    // Nothing is handed over and the panel stays open unless the overlay has really started.
    if (!AdLoadingLayerBase::showLoading<AdsLoadingLayer>(true, nullptr, 0)) {
        nextBtn_->setVisible(true);  // nothing moves on: next stays usable
        return;
    }
    if (unitSelView_) {
        unitSelView_->removeFromParent();
        unitSelView_ = nullptr;
        if (typeSelView_)
            typeSelView_->resetTypeSelView();
    }
    // Handed over before the step changes, so the share screen finds the composition in
    // GameMaster.
    GameMaster::getInstance()->setMakeNode(makeLayer_);
    // Captures nothing, so it does not depend on this screen still being alive when loading ends.
    AdLoadingLayerBase::loadingDoneCallback = [] {
        GameMaster::getInstance()->goToStepAfter("DecorationLayer");
        AdsManager::getInstance()->showAds(kTypeBannerAds);
    };
}

void DecorationLayer::resetBtnClicked() {
    BaseLayer::resetBtnClicked();
    // The undo button and the colour row need no call here, as their schedules read the cleared
    // composition by themselves.
    if (makeLayer_)
        makeLayer_->reset();
}
