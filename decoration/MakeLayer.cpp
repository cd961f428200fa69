/*
 * Builds one cupcake under decoration and records how to undo changes to it. A chosen unit enters
 * through updateUnit, which sends it by placement to the background, a new coat, the pen or a new
 * item. Fingers on items reach the gestures_ map through clones of one listener, and a finished
 * gesture becomes a pose change or a removal in history_. Dragging, drawing and eating take turns
 * through unitShow, inShareLayer and backToDecLayer. record and rebuild carry the cupcake over
 * into a new composition, and takeKeptBites replays its bites.
 */
#include "decoration/MakeLayer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "brush/CandyScribbleView.h"
#include "brush/EatScribbleView.h"
#include "core/Config.h"
#include "core/SoundEffect.h"
#include "core/VisibleRect.h"
#include "decoration/FrostingColours.h"
#include "decoration/ItemHandles.h"
#include "decoration/MakeConfig.h"
#include "decoration/PenCanvas.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/RenderTarget.h"
#include "engine/storage/FileSystem.h"
#include "ui/HintHand.h"

using namespace engine;

namespace {

constexpr const char* kDefaultBackground = "start/background.jpg";
constexpr const char* kParticleFile = "rain.plist";
constexpr const char* kAddSound = "sound/add.mp3";
constexpr int kCakeZ = 1;
constexpr int kFirstCoatingZ = 2;
constexpr int kFrostingZ = 3;
// Equal to kFrostingZ: the coat is added after its preview and so is drawn over it, while the
// first coating lies below.
constexpr int kLaterCoatingZ = 3;
constexpr int kItemInEatLayerZ = 2;
constexpr float kHopHeight = 60;  // of a kept item's hop into the empty cup

// The coating the player paints; a child of the composition's cupcake layer.
CandyScribbleView* scribbleLayer_ = nullptr;

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// Makes the picture of canvas `to` that of canvas `from` (both of one size), at once.
void copyCanvas(RenderTarget* from, RenderTarget* to) {
    // The flush has the drawing carried out now. recordStroke needs the canvas as it is before the
    // new stroke reaches it, so the copy cannot wait for the end of the frame.
    Renderer* renderer = Director::getInstance()->getRenderer();
    to->beginWithClear(0, 0, 0, 0);
    from->getSprite()->visit(renderer);
    to->end();
    renderer->flush();
}

// Makes canvas `canvas` transparent, at once.
void clearCanvas(RenderTarget* canvas) {
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->end();
    Director::getInstance()->getRenderer()->flush();
}

}  // namespace

MakeLayer* MakeLayer::create() {
    return makeAutoreleased<MakeLayer>();
}

CandyScribbleView* MakeLayer::getScribbleLayer() {
    return scribbleLayer_;
}

// The pointer is shared by the whole file, so another composition may have put its own view there
// by now; the parent check leaves that one alone.
MakeLayer::~MakeLayer() {
    // The coating view dies with its composition: nobody may reach it afterwards.
    if (scribbleLayer_ && cupcakeLayer_ &&
        scribbleLayer_->getParent() == cupcakeLayer_->getShowLayer())
        scribbleLayer_ = nullptr;
}

bool MakeLayer::init() {
    if (!Layer::init())
        return false;
    // Serves as a template: registerDrag gives each item a clone, and the callbacks learn from the
    // event's current target which item was touched.
    dragListener_ = EventListenerTouchOneByOne::create();
    dragListener_->setSwallowTouches(true);
    dragListener_->onTouchBegan = [this](Touch* touch, Event* event) {
        auto* item = dynamic_cast<Sprite*>(event ? event->getCurrentTarget() : nullptr);
        return item && onItemTouched(item, touch);
    };
    dragListener_->onTouchMoved = [this](Touch* touch, Event* event) {
        Node* item = event ? event->getCurrentTarget() : nullptr;
        auto gesture = gestures_.find(item);
        // The gesture may be gone while the finger is still down, as after reset or forbidMove;
        // its moves then change nothing.
        if (gesture == gestures_.end())
            return;
        gesture->second.moveTouch(item, touch);
        if (handles_ && handles_->getItem() == item)
            handles_->follow();
    };
    dragListener_->onTouchEnded = [this](Touch* touch, Event* event) {
        if (auto* item = dynamic_cast<Sprite*>(event ? event->getCurrentTarget() : nullptr))
            onItemDropped(item, touch, false);
    };
    dragListener_->onTouchCancelled = [this](Touch* touch, Event* event) {
        if (auto* item = dynamic_cast<Sprite*>(event ? event->getCurrentTarget() : nullptr))
            onItemDropped(item, touch, true);
    };
    showDefaultBackground();
    // The eat layer and the pen are not made here but in showDefaultDecorationUnit, so other
    // methods check them for null.
    showDefaultUnit();
    handles_ = ItemHandles::create();
    handles_->setChanged([this](Node* item, const ItemPose& before) { recordPose(item, before); });
    addChild(handles_, kHandlesZ);
    return true;
}

bool MakeLayer::onItemTouched(Sprite* item, Touch* touch) {
    auto gesture = gestures_.find(item);
    if (gesture != gestures_.end()) {
        // A second finger near an item held by one pinches it.
        Node* parent = item->getParent();
        Vec2 centre = parent ? parent->convertToWorldSpace(item->getPosition()) : item->getPosition();
        // Measured from the item's centre and not its outline, so the second finger may come down
        // beside a small item. A third finger is turned down by addTouch.
        if (touch->getLocation().distance(centre) > kSecondFingerReach)
            return false;
        return gesture->second.addTouch(item, touch);
    }
    // The first finger must land on the item itself. Node space takes the item's turn and scale
    // into account.
    Vec2 point = item->convertTouchToNodeSpace(touch);
    const Size& size = item->getContentSize();
    if (!Rect(0, 0, size.width, size.height).containsPoint(point))
        return false;
    // The handles stay only when their own item is picked up; onItemDropped then sees them and
    // lets a tap hide them.
    if (handles_ && handles_->getItem() != item)
        handles_->hide();
    // The gesture reads the start pose before any move. onItemDropped needs that pose for undo and
    // for putting a dropped-off item back.
    gestures_.emplace(item, ItemGesture(item)).first->second.addTouch(item, touch);
    playEffect(kPickUpSound);
    return true;
}

// Receives the end of a drag or pinch as well as each handle press. A pose equal to the old one
// adds no step, so a still tap leaves nothing to undo.
void MakeLayer::recordPose(Node* item, const ItemPose& before) {
    ItemPose now = ItemPose::of(item);
    if (now == before)
        return;
    // Only a change of position alone counts as a move; a pinch that also carried the item is a
    // reshaping.
    bool moved = now.scale == before.scale && now.rotation == before.rotation;
    // The closure retains the item, so the step still has a node to act on if the item has left
    // the cupcake.
    RefPtr<Node> kept(item);
    history_.record(moved ? UndoHistory::Change::MovedItem : UndoHistory::Change::ReshapedItem,
                    [kept, before] { before.applyTo(kept.get()); });
}

void MakeLayer::showDefaultBackground() {
    if (background_)
        return;
    background_ = Sprite::create();
    background_->setPosition(320, 480);
    setBackgroundPicture(kDefaultBackground);
    addChild(background_, kBackgroundZ);
}

// The show layer has to exist before the coating view and the preview, which are added to it. The
// skin hangs on the composition itself, and dropKeptItemsIntoTheCup takes the cup's place from it.
void MakeLayer::showDefaultUnit() {
    cupcakeLayer_ = EatScribbleView::create();
    addChild(cupcakeLayer_, kCupcakeZ);
    Sprite* cake = Sprite::create(Config::getFlavorNameDec());
    cake->setPosition(kCakePosition);
    cupcakeLayer_->getShowLayer()->addChild(cake, kCakeZ);
    addCoatingView(kFirstCoatingZ);
    addFrostingSprite();
    skin_ = Sprite::create(Config::getFlavorNameSkin());
    skin_->setPosition(kCakePosition);
    addChild(skin_, kSkinZ);
}

void MakeLayer::showDefaultDecorationUnit() {
    eatLayer_ = EatScribbleView::create();
    addChild(eatLayer_, kEatLayerZ);
    pen_ = PenCanvas::create();
    // Every line started becomes a step of its own, known by its id, so undoing one leaves the
    // other lines alone.
    pen_->setLineStarted([this](int id) {
        RefPtr<PenCanvas> pen(pen_);
        history_.record(UndoHistory::Change::PenLine, [pen, id] { pen->removeLine(id); });
    });
    eatLayer_->getShowLayer()->addChild(pen_, kPenZ);
}

// Overwrites the shared pointer without taking an earlier view off the cupcake; chooseFrosting and
// its undo closures do that before calling.
CandyScribbleView* MakeLayer::addCoatingView(int z) {
    scribbleLayer_ = CandyScribbleView::create();
    scribbleLayer_->setStrokeStarted([this](CandyScribbleView* view) { recordStroke(view); });
    cupcakeLayer_->getShowLayer()->addChild(scribbleLayer_, z);
    return scribbleLayer_;
}

void MakeLayer::addFrostingSprite() {
    frosting_ = Sprite::create();
    frosting_->setPosition(kFrostingPosition);
    cupcakeLayer_->getShowLayer()->addChild(frosting_, kFrostingZ);
}

void MakeLayer::updateUnit(const char* imageName) {
    String* typeName = MakeConfig::getInstance()->getTypeName();
    const std::string type = typeName ? typeName->value() : "";
    // Type "icing" with picture "a.png" gives "decoration/icing/a.png". A missing type or picture
    // name counts as empty text.
    const std::string path = "decoration/" + type + "/" + (imageName ? imageName : "");
    // Painting stops at every choice. chooseFrosting opens the new coat itself; after other
    // choices openTool does it when decorating goes on.
    if (scribbleLayer_)
        scribbleLayer_->forbidScribble();

    switch (MakeConfig::getInstance()->getTypePlacement()) {
        case MakeConfig::Placement::Background:
            if (background_) {
                // Copied first, because setBackgroundPicture overwrites backgroundPicture_.
                std::string previous = backgroundPicture_;
                setBackgroundPicture(path);
                history_.record(UndoHistory::Change::Background,
                                [this, previous] { setBackgroundPicture(previous); });
            }
            // Leaves before the add sound at the end, so a new background is silent.
            return;
        case MakeConfig::Placement::Coat:
            chooseFrosting(path);
            break;
        case MakeConfig::Placement::Pen:
            // The pen gets the bare name, since PenCanvas::widthOf reads the width from it.
            choosePen(imageName ? imageName : "");
            break;
        case MakeConfig::Placement::Kept:
            // The parent is what later tells the two kinds of item apart: record and
            // dropKeptItemsIntoTheCup compare it with this composition.
            addItem(path, this, kSpecialtyZ);
            break;
        case MakeConfig::Placement::Bitten:
            if (eatLayer_)
                addItem(path, eatLayer_->getShowLayer(), kItemInEatLayerZ);
            break;
    }
    playEffect(kAddSound);
}

void MakeLayer::fitVisibleArea() {
    // Setting the same picture again fetches it anew and stretches it over the area visible now.
    if (background_)
        setBackgroundPicture(backgroundPicture_);
}

void MakeLayer::setBackgroundPicture(const std::string& picture) {
    // Keeps the name as it was given, not the one fullScreenPicture returns, so it can be recorded
    // and passed in here again.
    backgroundPicture_ = picture;
    background_->setTexture(VisibleRect::fullScreenPicture(picture));
    VisibleRect::coverVisibleArea(background_);
}

void MakeLayer::setPreviewPicture(const std::string& picture) {
    // Remembered even without a sprite, because recording, recolouring and undo all read the name
    // from here.
    previewPicture_ = picture;
    if (!frosting_)
        return;
    frosting_->setTexture(picture);  // "" leaves it empty
    frosting_->setOpacity(picture.empty() ? 255 : kPreviewOpacity);
}

void MakeLayer::choosePen(const std::string& name) {
    float width = PenCanvas::widthOf(name);
    // Without a pen or a usable width the tool chosen before stays in use.
    if (!pen_ || width <= 0)
        return;
    penChosen_ = true;
    pen_->setWidth(width);  // drawing starts once decorating goes on (openTool)
}

// Opens one tool only: the pen if it was chosen last, otherwise the coat.
void MakeLayer::openTool() {
    if (penChosen_ && pen_) {
        pen_->open(pen_->getWidth(), *FrostingColours::tintOf(penColour_));
        return;
    }
    if (scribbleLayer_)
        scribbleLayer_->openScribble();
}

void MakeLayer::choosePenColour(int index) {
    // The tint is dereferenced below and in openTool, so an index without one must stop here. The
    // colour in use stops too, as it would add an undo step that changes nothing.
    if (!FrostingColours::tintOf(index) || index == penColour_ || !pen_)
        return;
    int previous = penColour_;
    auto apply = [this](int colour) {
        penColour_ = colour;
        pen_->setColour(*FrostingColours::tintOf(colour));
    };
    apply(index);
    history_.record(UndoHistory::Change::Colour, [apply, previous] { apply(previous); });
}

void MakeLayer::chooseFrosting(const std::string& path) {
    // A frosting makes the coat the current tool, so the pen has to let go of the fingers before
    // the new coat opens.
    penChosen_ = false;
    if (pen_)
        pen_->close();
    // The coat painted so far leaves the cupcake but is kept, to come back on undo.
    RefPtr<CandyScribbleView> previous(scribbleLayer_);
    // Remembered because the first coat lies under the preview and later ones over it; the undo
    // must put the coat back at its own depth.
    int previousZ = previous ? previous->getLocalZOrder() : kFirstCoatingZ;
    // Has to be copied before setPreviewPicture below replaces it.
    std::string previousPreview = previewPicture_;
    if (previous) {
        previous->removeFromParent();
        scribbleLayer_ = nullptr;
    }
    setPreviewPicture(path);
    RefPtr<CandyScribbleView> chosen(addCoatingView(kLaterCoatingZ));
    chosen->updateScribble(path);
    chosen->openScribble();
    // Shared by both ways back. It closes the chosen coat first, so that two coats do not take
    // strokes at once.
    auto takeOffChosen = [this, chosen, previousPreview] {
        chosen->forbidScribble();
        chosen->removeFromParent();
        setPreviewPicture(previousPreview);
    };
    auto bringBack = [this, takeOffChosen, previous, previousZ] {
        takeOffChosen();
        // The shared pointer retains nothing: the closure's reference keeps the view alive until
        // addChild gives it a parent again.
        scribbleLayer_ = previous.get();
        if (!previous)
            return;
        cupcakeLayer_->getShowLayer()->addChild(previous.get(), previousZ);
        previous->openScribble();
    };
    // The plain coat's canvas is tiny: keeping it costs nothing worth counting.
    RenderTarget* coat = previous ? previous->getRtx() : nullptr;
    if (!coat) {
        history_.record(UndoHistory::Change::Frosting, bringBack);
        return;
    }
    // Once the kept coat is given up, the same frosting comes back unpainted.
    auto bringBackUnpainted = [this, takeOffChosen, previousZ, previousPreview] {
        takeOffChosen();
        CandyScribbleView* fresh = addCoatingView(previousZ);
        fresh->updateScribble(previousPreview);
        fresh->openScribble();
    };
    // Names the kept canvas along with two ways back: the first returns the painted coat, the
    // second does without it.
    history_.recordWithCopy(UndoHistory::Change::Frosting, coat, bringBack, bringBackUnpainted);
}

// A coat put aside by chooseFrosting or showCoat has lost its parent and so no longer counts, even
// if something still retains it.
bool MakeLayer::hasPaintableCoat() const {
    return scribbleLayer_ && scribbleLayer_->getRtx() && scribbleLayer_->getParent();
}

int MakeLayer::getColour() const {
    if (penChosen_)
        return penColour_;
    return hasPaintableCoat() ? FrostingColours::indexOf(scribbleLayer_->getTint())
                              : FrostingColours::kOwn;
}

void MakeLayer::chooseColour(int index) {
    if (penChosen_) {
        choosePenColour(index);
        return;
    }
    // Asking for the present colour ends here, which keeps steps without effect out of the
    // history.
    if (!hasPaintableCoat() || index == getColour())
        return;
    // The step holds this very coat and its picture, so undoing recolours it whatever
    // scribbleLayer_ and previewPicture_ are by then.
    RefPtr<CandyScribbleView> coat(scribbleLayer_);
    std::string picture = FrostingColours::paintablePicture(previewPicture_);
    int previous = getColour();
    coat->setTint(FrostingColours::tintOf(index), picture);
    history_.record(UndoHistory::Change::Colour, [coat, previous, picture] {
        coat->setTint(FrostingColours::tintOf(previous), picture);
    });
}

// Used for new items and for rebuilt ones. It records nothing, so rebuild adds no undo steps;
// addItem does its own recording.
Sprite* MakeLayer::placeItem(const std::string& path, Node* parent, int z) {
    Sprite* item = Sprite::create(path);
    item->setName(path);  // what the kept round names it by
    item->setPosition(kNewItemPosition);
    parent->addChild(item, z);
    registerDrag(item);
    decorations_.pushBack(item);
    return item;
}

void MakeLayer::addItem(const std::string& path, Node* parent, int z) {
    // Retained by the closure, so the pointer stays good even after the item has left its parent.
    RefPtr<Sprite> added(placeItem(path, parent, z));
    // Passes false to removeItem, since taking an item back must not record a further step.
    history_.record(UndoHistory::Change::AddedItem,
                    [this, added] { removeItem(added.get(), false); });
    // The sparkles are decoration only: if the particle file gives no emitter, the item is placed
    // without them.
    if (ParticleEmitter* rain = ParticleEmitter::create(kParticleFile)) {
        rain->setPosition(kNewItemPosition);
        rain->setAutoRemoveOnFinish(true);  // the burst goes once its sparkles are gone
        addChild(rain, kParticleZ);
    }
}

void MakeLayer::registerDrag(Sprite* item) {
    dispatcher()->addEventListenerWithSceneGraphPriority(dragListener_->clone(), item);
}

// Runs for every finger that leaves an item. Nothing is decided until the last one is up, so
// lifting one of two fingers just turns the pinch back into a drag.
void MakeLayer::onItemDropped(Sprite* item, Touch* touch, bool cancelled) {
    auto found = gestures_.find(item);
    if (found == gestures_.end() || !found->second.removeTouch(touch))
        return;  // not held, or another finger holds it still
    // Copied out because the erase destroys the map's entry, while the start pose and the tap test
    // are needed below.
    ItemGesture gesture = found->second;
    gestures_.erase(found);
    if (!cancelled && item->getPosition() != gesture.startPose().position)
        HintHand::done(HintHand::Gesture::DragSticker);
    // A cancelled touch never removes the item or toggles the handles, but the pose it reached is
    // kept and recorded.
    if (!cancelled && isDropOff(item, touch)) {
        gesture.startPose().applyTo(item);  // an undo puts it back as it was picked up
        removeItem(item, true);
        playEffect(kRemoveSound);
        return;
    }
    playEffect(kLandSound);
    recordPose(item, gesture.startPose());
    // A finger may drift up to kTapSlop (12 units) and still tap, so one tap can record a small
    // move and toggle the handles as well.
    if (!cancelled && gesture.isTap() && handles_) {
        if (handles_->getItem() == item)
            handles_->hide();
        else
            handles_->showFor(item);
    }
}

// Tests two different points on the screen: the item's centre against the bottom margin, then the
// finger against the area from dropOffArea_, which may be unset.
bool MakeLayer::isDropOff(Sprite* item, Touch* touch) const {
    Node* parent = item->getParent();
    Vec2 centre = parent ? parent->convertToWorldSpace(item->getPosition()) : item->getPosition();
    if (centre.y <= kBottomDropMargin)
        return true;
    return dropOffArea_ && dropOffArea_(touch->getLocation());
}

void MakeLayer::removeItem(Sprite* item, bool undoable) {
    ptrdiff_t index = decorations_.indexOf(item);
    // An item that is not in the list is left alone, so a second removal does nothing.
    if (index < 0)
        return;
    RefPtr<Sprite> kept(item);
    // This composition or its eat layer: both live as long as the history.
    Node* parent = item->getParent();
    int z = item->getLocalZOrder();
    dispatcher()->removeEventListenersForTarget(item);
    // Fingers still on the item are forgotten, so their later moves find no gesture.
    gestures_.erase(item);
    if (handles_ && handles_->getItem() == item)
        handles_->hide();
    item->removeFromParent();
    decorations_.erase(static_cast<size_t>(index));
    if (!undoable || !parent)
        return;
    history_.record(UndoHistory::Change::RemovedItem, [this, kept, parent, z, index] {
        parent->addChild(kept.get(), z);
        // Goes back to its old place in the list, or to the end if the list has become shorter:
        // index 5 with 3 items left becomes 3.
        decorations_.insert(std::min(static_cast<size_t>(index), decorations_.size()), kept.get());
        // The old listener was taken off above, so the returning item needs a fresh clone to be
        // dragged.
        registerDrag(kept.get());
    });
}

// Called as a stroke starts, so the canvas still shows the picture that undoing has to bring back.
void MakeLayer::recordStroke(CandyScribbleView* view) {
    RefPtr<RenderTarget> canvas(view->getCanvas());
    if (!canvas)
        return;
    // Nothing is remembered on a coat before its first stroke: it is still
    // unpainted, so taking that stroke back clears the canvas.
    if (!history_.hasChangesOn(canvas.get())) {
        // Passing the canvas along marks the step as a change on it; hasChangesOn then finds it at
        // the next stroke, which takes the copying path.
        history_.record(
            UndoHistory::Change::Stroke, [canvas] { clearCanvas(canvas.get()); }, canvas.get());
        return;
    }
    RefPtr<RenderTarget> before(
        RenderTarget::create(canvas->getPixelsWide(), canvas->getPixelsHigh()));
    // Without room for a copy the stroke is painted all the same, only without an undo step.
    if (!before)
        return;
    copyCanvas(canvas.get(), before.get());
    // Undoing paints the old picture into the same canvas instead of swapping canvases, so older
    // steps that hold this canvas still apply.
    history_.recordWithCopy(UndoHistory::Change::Stroke, canvas.get(),
                            [canvas, before] { copyCanvas(before.get(), canvas.get()); });
}

bool MakeLayer::undo() {
    // The step may move or remove the item the handles stand beside, so they go first.
    hideHandles();
    return history_.undo();
}

void MakeLayer::hideHandles() {
    if (handles_)
        handles_->hide();
}

// Takes the whole decoration off as one undo step. What has to come back is read before
// takeOffEverything and the default background replace it.
void MakeLayer::reset() {
    gestures_.clear();
    hideHandles();
    resetEatNode();
    std::string previousBackground = backgroundPicture_;
    RefPtr<CandyScribbleView> previousCoat(scribbleLayer_);
    int coatZ = previousCoat ? previousCoat->getLocalZOrder() : kFirstCoatingZ;
    std::string previousPreview = previewPicture_;
    std::function<void()> putBack = takeOffEverything();
    if (background_)
        setBackgroundPicture(kDefaultBackground);

    auto bringBack = [this, putBack, previousBackground] {
        putBack();
        if (background_)
            setBackgroundPicture(previousBackground);
    };
    // The painted coat kept aside is a full-size canvas, counted like the others.
    RenderTarget* coat = previousCoat ? previousCoat->getRtx() : nullptr;
    if (!coat) {
        history_.record(UndoHistory::Change::Reset, bringBack);
        return;
    }
    // Once the kept coat is given up, everything comes back with the same frosting unpainted.
    auto bringBackUnpainted = [this, bringBack, coatZ, previousPreview] {
        // Runs the full way back first, for items, pen and background, and then swaps only the
        // coat for a fresh one.
        bringBack();
        if (scribbleLayer_)
            scribbleLayer_->forbidScribble();
        RefPtr<CandyScribbleView> fresh(CandyScribbleView::create());
        fresh->updateScribble(previousPreview);
        // The current preview sprite is handed back in, so showCoat leaves it on the cupcake and
        // changes the coat alone.
        showCoat(fresh, coatZ, frosting_, previewPicture_);
    };
    history_.recordWithCopy(UndoHistory::Change::Reset, coat, bringBack, bringBackUnpainted);
}

// Strips items, coat, preview and pen, and returns the closure that puts them back. The closure
// retains all of them, so they live on without a parent while the step is remembered.
std::function<void()> MakeLayer::takeOffEverything() {
    struct PlacedItem {
        RefPtr<Sprite> item;
        Node* parent;  // this composition or its eat layer, which outlive the history
        int z;
    };
    std::vector<PlacedItem> items;
    for (size_t i = 0; i < decorations_.size(); ++i) {
        Sprite* item = decorations_[i];
        // Read before removeFromParent, which clears the parent. The list order is kept too, as
        // the closure adds the items back one after another.
        items.push_back({item, item->getParent(), item->getLocalZOrder()});
        dispatcher()->removeEventListenersForTarget(item);
        item->removeFromParent();
    }
    decorations_.clear();

    RefPtr<CandyScribbleView> coat(scribbleLayer_);
    int coatZ = coat ? coat->getLocalZOrder() : kFirstCoatingZ;
    RefPtr<Sprite> preview(frosting_);
    std::string previewPicture = previewPicture_;
    // Before a new coat takes the shared listener, the one painting now lets it go.
    if (scribbleLayer_)
        scribbleLayer_->forbidScribble();
    RefPtr<CandyScribbleView> plain(CandyScribbleView::create());
    // No preview is passed, so showCoat makes a new empty one; the old sprite stays untouched for
    // the undo.
    showCoat(plain, kFirstCoatingZ, nullptr, "");
    std::function<void()> putPenBack = takeOffPen();

    return [this, items, coat, coatZ, preview, previewPicture, putPenBack] {
        showCoat(coat, coatZ, preview, previewPicture);
        // Has to follow showCoat, which opens the coat: when the pen was the tool, this closes the
        // coat again and opens the pen.
        putPenBack();
        for (const PlacedItem& placed : items) {
            if (!placed.parent)
                continue;
            placed.parent->addChild(placed.item.get(), placed.z);
            decorations_.pushBack(placed.item.get());
            registerDrag(placed.item.get());
        }
    };
}

std::function<void()> MakeLayer::takeOffPen() {
    // A closure that does nothing lets the caller run the result without asking whether there is a
    // pen.
    if (!pen_)
        return [] {};
    RefPtr<PenCanvas> pen(pen_);
    bool chosen = penChosen_;
    int colour = penColour_;
    // Shared, because the closure is copied into other closures; each copy then points to the same
    // lines instead of duplicating them.
    auto lines = std::make_shared<std::vector<PenCanvas::Line>>(pen->takeLines());
    pen->close();
    penChosen_ = false;
    penColour_ = kFirstPenColour;
    return [this, pen, chosen, colour, lines] {
        pen->putLines(*lines);
        penChosen_ = chosen;
        penColour_ = colour;
        pen->setColour(*FrostingColours::tintOf(colour));
        if (!chosen)
            return;
        if (scribbleLayer_)
            scribbleLayer_->forbidScribble();
        pen->open(pen->getWidth(), *FrostingColours::tintOf(colour));
    };
}

// Coat and preview are taken as retained references, since removing the present ones below could
// otherwise destroy a node that is about to be used again. A null coat leaves none, a null preview
// gets a new empty sprite.
void MakeLayer::showCoat(RefPtr<CandyScribbleView> coat, int z, RefPtr<Sprite> preview,
                         const std::string& previewPicture) {
    if (scribbleLayer_) {
        scribbleLayer_->forbidScribble();
        scribbleLayer_->removeFromParent();
        scribbleLayer_ = nullptr;
    }
    if (frosting_ && frosting_ != preview.get())
        frosting_->removeFromParent();
    frosting_ = nullptr;
    // The preview first: a later coat (at its z-order) is painted over it, as when chosen.
    if (preview) {
        frosting_ = preview.get();
        if (!frosting_->getParent())
            cupcakeLayer_->getShowLayer()->addChild(frosting_, kFrostingZ);
    } else {
        addFrostingSprite();
    }
    if (coat) {
        scribbleLayer_ = coat.get();
        // Coats made directly by reset, takeOffEverything or rebuildCoat have not been through
        // addCoatingView, so without this their strokes would not be recorded.
        coat->setStrokeStarted([this](CandyScribbleView* view) { recordStroke(view); });
        if (coat->getParent() != cupcakeLayer_->getShowLayer())
            cupcakeLayer_->getShowLayer()->addChild(coat.get(), z);
        // Always opens the coat; callers that want the pen instead close it again afterwards.
        coat->openScribble();
    }
    // Comes last because it writes to the sprite that frosting_ has only just been set to.
    setPreviewPicture(previewPicture);
}

void MakeLayer::setPreviewVisible(bool visible) {
    if (frosting_)
        frosting_->setVisible(visible);
}

// Stops all that answers to fingers here, dragging as well as drawing, and hides the preview,
// until backToDecLayer turns it on again.
void MakeLayer::unitShow() {
    forbidMove();
    if (pen_)
        pen_->close();
    if (scribbleLayer_)
        scribbleLayer_->forbidScribble();
    setPreviewVisible(false);
}

void MakeLayer::backToDecLayer() {
    // Eating ends before dragging and drawing start, so one finger does not bite and decorate at
    // once.
    resetEatNode();
    allowMove();
    openTool();
    setPreviewVisible(true);
}

void MakeLayer::inShareLayer() {
    if (scribbleLayer_)
        scribbleLayer_->forbidScribble();
    if (pen_)
        pen_->close();
    forbidMove();
    // Comes after the tools have let go, so that fingers now only bite.
    allowEat();
    setPreviewVisible(false);
}

void MakeLayer::allowEat() {
    setPreviewVisible(false);
    if (cupcakeLayer_)
        cupcakeLayer_->allowEat();
    if (eatLayer_)
        eatLayer_->allowEat();
}

void MakeLayer::eatTheRest(float seconds) {
    if (cupcakeLayer_)
        cupcakeLayer_->eatTheRest(seconds);
    if (eatLayer_)
        eatLayer_->eatTheRest(seconds);
    dropKeptItemsIntoTheCup(seconds);
}

// Kept items are not taken by bites, so when the cake vanishes they hop down to the cup's rim
// within the same time.
void MakeLayer::dropKeptItemsIntoTheCup(float seconds) {
    if (!skin_)
        return;
    // Skin and kept items are both children of this composition, so the box and the item positions
    // can be compared directly.
    Rect cup = skin_->getBoundingBox();
    float restY = cup.getMidY();  // the cup's rim: the cup fills the lower half of its picture
    for (size_t i = 0; i < decorations_.size(); ++i) {
        Sprite* item = decorations_.at(i);
        // Skips the items in the eat layer, and kept ones already at the rim or below it.
        if (item->getParent() != this || item->getPositionY() <= restY)
            continue;
        // Keeps the whole item over the cup: one 80 wide lands at least 40 from either side.
        // Limiting the width to the cup's makes both bounds meet in its middle for a wider item;
        // otherwise clamp would get a low bound above the high one.
        float halfWidth = std::min(item->getBoundingBox().size.width, cup.size.width) / 2;
        float restX = std::clamp(item->getPositionX(), cup.getMinX() + halfWidth,
                                 cup.getMaxX() - halfWidth);
        Vec2 to(restX, restY);
        item->runAction(JumpBy::create(seconds, to - item->getPosition(), kHopHeight, 1));
    }
}

void MakeLayer::resetEatNode() {
    if (cupcakeLayer_)
        cupcakeLayer_->forbidEat();
    if (eatLayer_)
        eatLayer_->forbidEat();
}

void MakeLayer::forbidMove() {
    // The handles would otherwise still resize an item whose dragging is switched off.
    hideHandles();
    gestures_.clear();  // the fingers on items lose them with their listeners
    for (size_t i = 0; i < decorations_.size(); ++i)
        dispatcher()->removeEventListenersForTarget(decorations_[i]);
}

void MakeLayer::allowMove() {
    // Never two listeners on one item, even when moving is allowed twice in a row.
    forbidMove();
    for (size_t i = 0; i < decorations_.size(); ++i)
        registerDrag(decorations_[i]);
}

CupcakeRecord MakeLayer::record() {
    CupcakeRecord cupcake;
    cupcake.background = backgroundPicture_;
    // The empty name stands for the plain coat, which has no frosting to save; its fields stay at
    // their defaults.
    if (hasPaintableCoat() && !previewPicture_.empty()) {
        cupcake.frosting = previewPicture_;
        cupcake.colour = FrostingColours::indexOf(scribbleLayer_->getTint());
        RenderTarget* canvas = scribbleLayer_->getCanvas();
        // The size is saved with the pixels, so that rebuildCoat can tell whether they still fit
        // the frosting's canvas.
        cupcake.coatWidth = canvas->getPixelsWide();
        cupcake.coatHeight = canvas->getPixelsHigh();
        cupcake.coatPixels = canvas->readPixels();
    }
    cupcake.penChosen = penChosen_;
    cupcake.penColour = penColour_;
    if (pen_) {
        cupcake.penWidth = pen_->getWidth();
        cupcake.penLines = pen_->getLines();
    }
    for (size_t i = 0; i < decorations_.size(); ++i) {
        Sprite* item = decorations_[i];
        // The second value becomes the record's `bitten`: true for an item in the eat layer, false
        // for one directly on this composition.
        cupcake.items.push_back({item->getName(), item->getParent() != this,
                                 item->getLocalZOrder(), ItemPose::of(item)});
    }
    if (cupcakeLayer_)
        cupcake.cakeBites = cupcakeLayer_->getBites();
    if (eatLayer_)
        cupcake.itemBites = eatLayer_->getBites();
    return cupcake;
}

// Puts a recorded cupcake onto a composition that has its default nodes. The bites are not taken
// here but in takeKeptBites.
void MakeLayer::rebuild(const CupcakeRecord& cupcake) {
    // A picture this version of the game does not have (a kept round from
    // another version) is left out: the default background stays.
    const FileSystem& files = FileSystem::getInstance();
    if (background_ && files.isFileExist(cupcake.background))
        setBackgroundPicture(cupcake.background);
    if (!cupcake.frosting.empty())
        rebuildCoat(cupcake);
    for (const CupcakeRecord::Item& kept : cupcake.items) {
        if (!files.isFileExist(kept.picture))
            continue;
        // An item meant for the eat layer is left out while there is no such layer.
        Node* parent = kept.bitten ? (eatLayer_ ? eatLayer_->getShowLayer() : nullptr) : this;
        // placeItem sets the place of a new item first; the kept pose then overrides it.
        if (parent)
            kept.pose.applyTo(placeItem(kept.picture, parent, kept.z));
    }
    if (pen_) {
        pen_->putLines(cupcake.penLines);
        penColour_ = cupcake.penColour;
        pen_->setColour(*FrostingColours::tintOf(penColour_));
        // A record without a usable width leaves the pen unchosen, so the coat remains the tool.
        if (cupcake.penChosen && cupcake.penWidth > 0) {
            penChosen_ = true;
            pen_->setWidth(cupcake.penWidth);  // drawing starts once decorating goes on
        }
    }
    // rebuildCoat has opened the coat, which must not take the fingers once the pen is the tool.
    if (penChosen_ && scribbleLayer_)
        scribbleLayer_->forbidScribble();
    // The kept cupcake is where undoing starts from: one tap of undo must not
    // take all of it away (reset still can, and its undo brings it back).
}

// Makes the coat as a new choice would, tints it, and then fills its canvas with the saved pixels.
// Without a fitting canvas or a texture the frosting is still there, only unpainted.
void MakeLayer::rebuildCoat(const CupcakeRecord& cupcake) {
    RefPtr<CandyScribbleView> coat(CandyScribbleView::create());
    coat->updateScribble(cupcake.frosting);
    coat->forbidScribble();  // a painted coat needs no hand to show how (showCoat opens it again)
    showCoat(coat, kLaterCoatingZ, nullptr, cupcake.frosting);
    if (cupcake.colour != FrostingColours::kOwn)
        coat->setTint(FrostingColours::tintOf(cupcake.colour),
                      FrostingColours::paintablePicture(cupcake.frosting));
    RenderTarget* canvas = coat->getCanvas();
    if (!canvas || canvas->getPixelsWide() != cupcake.coatWidth ||
        canvas->getPixelsHigh() != cupcake.coatHeight)
        return;  // another picture of that name: its coat starts unpainted
    RefPtr<Texture> painted(
        Texture::createWithPixels(cupcake.coatPixels.data(), cupcake.coatWidth, cupcake.coatHeight));
    if (!painted)
        return;
    Sprite* picture = Sprite::createWithTexture(painted.get());
    // The sprite is placed by its middle: a canvas of 640 by 480 needs it at (320, 240) to be
    // covered exactly.
    picture->setPosition(cupcake.coatWidth / 2.f, cupcake.coatHeight / 2.f);
    // ONE and ZERO replace the target by the source, alpha included, so half-transparent edges are
    // not blended a second time.
    picture->setBlendFunc({BlendFunc::ONE, BlendFunc::ZERO});  // the pixels as they were
    canvas->beginWithClear(0, 0, 0, 0);
    picture->visit(Director::getInstance()->getRenderer());
    canvas->end();
    // Carries the drawing out now, while `painted` is still held.
    Director::getInstance()->getRenderer()->flush();
}

// Replays each layer's own bites in the order they were recorded; a layer that does not exist is
// passed over.
void MakeLayer::takeKeptBites(const CupcakeRecord& cupcake) {
    if (cupcakeLayer_)
        for (const Vec2& bite : cupcake.cakeBites)
            cupcakeLayer_->biteAt(bite);
    if (eatLayer_)
        for (const Vec2& bite : cupcake.itemBites)
            eatLayer_->biteAt(bite);
}
