/*
 * Runs the mixing step: ingredients are dragged into a bowl, then the batter is stirred until it
 * has turned far enough. Clones of one listener feed the touch handlers, and a dropped ingredient
 * goes through showIngredient(), which reveals its picture in the bowl. The sixth leads to
 * showMix(), which swaps those pictures for one batter sprite and slides the spoon in. From then
 * on batter_ being set marks the second phase, and stir() adds up degrees until it brings the next
 * button. Tags carry state too: kUsedTag marks a sprite that is finished with.
 */
#include "screens/MixLayer.h"

#include <cmath>
#include <string>

#include "core/Config.h"
#include "core/GameMaster.h"
#include "core/SoundEffect.h"
#include "core/Texts.h"
#include "core/VisibleRect.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"
#include "ui/HintHand.h"

using namespace engine;

namespace {

// Counted across the process, as every mixing screen shares them; each new
// screen starts them again from 0.
int eggCount_ = 0;
int oilCount_ = 0;
float stirCount_ = 0;  // degrees

constexpr const char* kStirTimer = "playStir";
constexpr float kStirSoundInterval = 3;
constexpr float kSpoonSlide = 0.5f;
constexpr int kHandZ = 30;

// Batter picture `stage` (0..3) of the chosen flavor.
std::string batterFrame(int stage) {
    // Stages 0 and 1 are the flour and the milk lying in the bowl, 2 is the batter before stirring
    // and 3 the finished one.
    return std::string(Config::getFlavorNameAnimate()) + std::to_string(stage) + ".png";
}

// Where each ingredient starts, by tag (design coordinates).
bool startPlace(int tag, Vec2& place) {
    switch (tag) {
        case MixLayer::kFlourTag:
            place = MixLayer::kFlourAt;
            return true;
        case MixLayer::kMilkTag:
            place = MixLayer::kMilkAt;
            return true;
        case MixLayer::kFirstOilTag:
            place = MixLayer::kFirstOilAt;
            return true;
        case MixLayer::kSecondOilTag:
            place = MixLayer::kSecondOilAt;
            return true;
        case MixLayer::kFirstEggTag:
            place = MixLayer::kFirstEggAt;
            return true;
        case MixLayer::kSecondEggTag:
            place = MixLayer::kSecondEggAt;
            return true;
        default:
            return false;
    }
}

}  // namespace

int MixLayer::getEggCount() {
    return eggCount_;
}

int MixLayer::getOilCount() {
    return oilCount_;
}

int MixLayer::getStirCount() {
    // Cuts off the fraction, so 359.9 reads as 359. It reads 0 again once stirring is finished, as
    // stir() clears the sum.
    return static_cast<int>(stirCount_);
}

Scene* MixLayer::scene() {
    return Scene::createWithLayer<MixLayer>();
}

MixLayer* MixLayer::create() {
    return makeAutoreleased<MixLayer>();
}

bool MixLayer::init() {
    if (!BaseLayer::init())
        return false;
    addedCount_ = 0;
    hasSpoonAngle_ = false;
    eggCount_ = 0;
    oilCount_ = 0;
    stirCount_ = 0;
    setBackground("start/background.jpg");
    setHint(texts::kAddIngredientsHint);

    itemListener_ = EventListenerTouchOneByOne::create();
    itemListener_->setSwallowTouches(true);
    itemListener_->onTouchBegan = [this](Touch* t, Event* e) { return onItemTouchBegan(t, e); };
    itemListener_->onTouchMoved = [this](Touch* t, Event* e) { onItemTouchMoved(t, e); };
    itemListener_->onTouchEnded = [this](Touch* t, Event* e) { onItemTouchEnded(t, e); };
    // A cancelled touch leaves the sprite where it is, but must not leave the
    // stir sound looping (and its timer stacking new loops) with no finger on the spoon.
    itemListener_->onTouchCancelled = [this](Touch* t, Event* e) { onItemTouchCancelled(t, e); };

    // The handlers are set before this call because addItem() clones the listener as it stands;
    // initUI() in turn makes the bowl that initIngredient() fills.
    initUI();
    initIngredient();
    // Shows how an ingredient goes into the bowl, until one has gone in.
    HintHand::show(HintHand::Gesture::DragIngredient, this,
                   VisibleRect::getPosition(kFlourAt.x, kFlourAt.y, kBorderNone, kBorderNone),
                   VisibleRect::getPosition(kBowlAt.x, kBowlAt.y, kBorderNone, kBorderNone),
                   kHandZ);
    return true;
}

Sprite* MixLayer::addItem(const char* picture, Vec2 at, int z, int tag, bool touchable) {
    Sprite* sprite = Sprite::create(picture);
    sprite->setPosition(VisibleRect::getPosition(at.x, at.y, kBorderNone, kBorderNone));
    addChild(sprite, z, tag);
    if (touchable) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            itemListener_->clone(), sprite);
    }
    return sprite;
}

void MixLayer::initUI() {
    // boxDismiss() indexes boxes_ by the box constants, so the boxes must be pushed in the order
    // of those constants.
    boxes_.pushBack(
        addItem("ingredient/flour.png", {116, 824}, 0, kFirstBoxTag + kFlourBox, false));
    boxes_.pushBack(addItem("ingredient/egg0.png", {284, 824}, 0, kFirstBoxTag + kEggBox, false));
    boxes_.pushBack(addItem("ingredient/milk0.png", {432, 824}, 0, kFirstBoxTag + kMilkBox, false));
    boxes_.pushBack(addItem("ingredient/oil0.png", {552, 824}, 0, kFirstBoxTag + kOilBox, false));

    addItem("ingredient/flour_effect.png", kFlourAt, 2, kFlourTag, true);
    addItem("ingredient/egg1.png", kFirstEggAt, 2, kFirstEggTag, true);
    addItem("ingredient/egg1.png", kSecondEggAt, 2, kSecondEggTag, true);
    addItem("ingredient/milk_cup.png", kMilkAt, 2, kMilkTag, true);
    addItem("ingredient/oil1.png", kFirstOilAt, 2, kFirstOilTag, true);
    addItem("ingredient/oil1.png", kSecondOilAt, 2, kSecondOilTag, true);

    bowl_ = addItem("ingredient/bowl111.png", kBowlAt, 1, kBowlTag, false);
    // Waits outside the design area on the right until the batter is made.
    spoon_ =
        addItem("ingredient/spoon.png", kSpoonAt + Vec2(kSpoonSlideIn, 0), 20, kSpoonTag, true);
}

void MixLayer::initIngredient() {
    struct Content {
        std::string picture;
        Vec2 place;
        int z;
    };
    // showIngredient() refers to these rows by index, so reordering them would reveal the wrong
    // picture. Flour and milk lie at depth 0, beneath the eggs and oil at 2. The places are in the
    // bowl's own space, as the sprites become its children.
    const Content contents[kContentCount] = {
        {"ingredient/egg_effect.png", {199, 277}, 2},  // first egg
        {"ingredient/egg_effect.png", {235, 136}, 2},  // second egg
        {"ingredient/oil_effect.png", {306, 392}, 2},  // second oil bottle
        {"ingredient/oil_effect.png", {406, 188}, 2},  // first oil bottle
        {batterFrame(0), {273, 256}, 0},               // flour
        {batterFrame(1), {273, 256}, 0},               // milk
    };
    for (const Content& content : contents) {
        Sprite* sprite = Sprite::create(content.picture);
        sprite->setPosition(content.place);
        bowl_->addChild(sprite, content.z,
                        kFirstContentTag + static_cast<int>(bowlContents_.size()));
        bowlContents_.pushBack(sprite);
    }
    for (Sprite* sprite : bowlContents_)
        sprite->setVisible(false);
}

bool MixLayer::onItemTouchBegan(Touch* touch, Event* event) {
    auto* sprite = static_cast<Sprite*>(event->getCurrentTarget());
    Size size = sprite->getContentSize();
    Vec2 local = sprite->convertToNodeSpace(touch->getLocation());
    // An ingredient already in the bowl is merely hidden and still has its listener, so its tag
    // has to turn the touch away.
    if (!Rect(0, 0, size.width, size.height).containsPoint(local) || sprite->getTag() == kUsedTag)
        return false;
    if (sprite == spoon_) {
        // Sounds at once, covering the interval before the first call of the timer that stir()
        // sets.
        playStir(0);
        // A new hold counts from where the spoon is.
        hasSpoonAngle_ = batter_ && spoonAngle(spoonAngle_);
    }
    return true;
}

void MixLayer::onItemTouchMoved(Touch* touch, Event* event) {
    Node* sprite = event->getCurrentTarget();
    // Moves by the finger's step and not to the finger, so the sprite keeps the spot it was
    // grabbed by.
    sprite->setPosition(sprite->getPosition() + touch->getDelta());
    if (sprite == spoon_ && batter_)
        stir();
}

void MixLayer::stir() {
    // The spoon stays inside the bowl's rectangle; moves against its edge still stir.
    Rect area = bowl_->getBoundingBox();
    Vec2 p = spoon_->getPosition();
    if (p.y <= area.getMinY())
        p.y = area.getMinY();
    else if (p.y >= area.getMaxY())
        p.y = area.getMaxY();
    if (p.x <= area.getMinX())
        p.x = area.getMinX();
    else if (p.x >= area.getMaxX())
        p.x = area.getMaxX();
    spoon_->setPosition(p);

    HintHand::done(HintHand::Gesture::Stir);
    // Already scheduled: only the interval is set again, so it keeps its rhythm.
    schedule([this](float dt) { playStir(dt); }, kStirSoundInterval, kStirTimer);

    float angle = 0;
    if (!spoonAngle(angle)) {
        // Near the middle a tiny move swings the angle widely, so the last angle is forgotten. A
        // spoon that passes through and comes out on the other side starts afresh instead of
        // adding 180 degrees.
        hasSpoonAngle_ = false;
        return;
    }
    // Stays 0 on the first reading after the angle was lost. Otherwise the difference is folded
    // into -180 to 180: going from 170 to -170 gives -340, which becomes 20.
    float turned = 0;
    if (hasSpoonAngle_)
        turned = std::remainder(angle - spoonAngle_, 360.0f);  // the short way round
    hasSpoonAngle_ = true;
    spoonAngle_ = angle;
    // Clockwise in the node's rotation is clockwise on screen, where the angle goes down.
    batter_->setRotation(batter_->getRotation() - turned);
    // Both directions count: 30 degrees one way and 30 back add 60, though the batter ends where
    // it began.
    stirCount_ += std::fabs(turned);

    if (stirCount_ < kStirDegrees)
        return;
    // The tag ends the reminders in showStepHelp(), and with its listener gone the spoon cannot be
    // grabbed while it slides away.
    spoon_->setTag(kUsedTag);
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(spoon_);
    spoon_->runAction(MoveBy::create(kSpoonSlide, {800, 0}));
    batter_->setTexture(batterFrame(3));
    stirCount_ = 0;
    stopStirSound();  // before the next line: it stops every effect
    showNextButton();
}

// Gives the spoon's direction from the middle of the batter, from -180 to 180, and leaves
// `degrees` untouched when the spoon is too near that middle. batter_ must be set, which the touch
// handlers check first. The middle is in world space and the spoon's position in the layer's, so
// the two agree as long as the layer itself is not moved or scaled.
bool MixLayer::spoonAngle(float& degrees) const {
    Vec2 middle = bowl_->convertToWorldSpace(batter_->getPosition());
    Vec2 offset = spoon_->getPosition() - middle;
    if (offset.length() < kStirDeadRadius)
        return false;
    degrees = std::atan2(offset.y, offset.x) * 180 / static_cast<float>(M_PI);
    return true;
}

void MixLayer::onItemTouchEnded(Touch*, Event* event) {
    auto* sprite = static_cast<Sprite*>(event->getCurrentTarget());
    if (sprite != spoon_) {
        if (bowl_->getBoundingBox().containsPoint(sprite->getPosition())) {
            // Has to read the tag before it becomes kUsedTag, or it would fall into its default
            // branch and add nothing.
            showIngredient(sprite);
            HintHand::done(HintHand::Gesture::DragIngredient);
            sprite->setTag(kUsedTag);
            sprite->setVisible(false);
            ++addedCount_;
        } else {
            ingredientPosRest(sprite);
        }
    }
    // Six is flour, milk, two bottles of oil and two eggs. The check also runs when the spoon is
    // let go, so a count left at 6 would make a second batter then.
    if (addedCount_ == 6) {
        showMix();
        addedCount_ = 7;  // the batter is made once
    }
    if (sprite == spoon_)
        stopStirSound();
}

void MixLayer::onItemTouchCancelled(Touch*, Event* event) {
    if (event->getCurrentTarget() == spoon_)
        stopStirSound();
}

void MixLayer::stopStirSound() {
    AudioEngine::getInstance()->stopAllEffects();
    unschedule(kStirTimer);
}

void MixLayer::showIngredient(Sprite* sprite) {
    struct Addition {
        int content;
        const char* sound;
        int* counter;
        int box;
    };
    Addition addition;
    switch (sprite->getTag()) {
        case kFlourTag:
            addition = {4, "sound/add_powder.mp3", nullptr, kFlourBox};
            break;
        case kMilkTag:
            addition = {5, "sound/add_milk_oil.mp3", nullptr, kMilkBox};
            break;
        case kFirstOilTag:
            addition = {3, "sound/add_milk_oil.mp3", &oilCount_, kOilBox};
            break;
        case kSecondOilTag:
            addition = {2, "sound/add_milk_oil.mp3", &oilCount_, kOilBox};
            break;
        case kFirstEggTag:
            addition = {0, "sound/add_egg.mp3", &eggCount_, kEggBox};
            break;
        case kSecondEggTag:
            addition = {1, "sound/add_egg.mp3", &eggCount_, kEggBox};
            break;
        default:
            return;
    }
    if (static_cast<size_t>(addition.content) < bowlContents_.size())
        bowlContents_[addition.content]->setVisible(true);
    playEffect(addition.sound);
    // Counted before boxDismiss(), which reads the counters: the first egg makes 1 and the box
    // stays, the second makes 2 and it goes.
    if (addition.counter)
        ++*addition.counter;
    boxDismiss(addition.box);
}

void MixLayer::ingredientPosRest(Sprite* sprite) {
    Vec2 place;
    if (startPlace(sprite->getTag(), place))
        sprite->setPosition(VisibleRect::getPosition(place.x, place.y, kBorderNone, kBorderNone));
}

void MixLayer::boxDismiss(int type) {
    if (type < 0 || static_cast<size_t>(type) >= boxes_.size())
        return;
    if ((type == kEggBox && eggCount_ != 2) || (type == kOilBox && oilCount_ != 2))
        return;
    // Swells by a tenth, then shrinks to nothing. The box stays in boxes_, so the indices of the
    // others hold.
    boxes_[type]->runAction(
        Sequence::create({ScaleBy::create(0.2f, 1.1f), ScaleTo::create(0.1f, 0)}));
}

void MixLayer::showMix() {
    // The separate pictures give way to one sprite that can turn as a whole. The list is emptied
    // too, so it does not go on holding removed sprites.
    for (Sprite* sprite : bowlContents_)
        bowl_->removeChild(sprite, true);
    bowlContents_.clear();
    setHint(texts::kStirHint);
    batter_ = Sprite::create(batterFrame(2));
    batter_->setPosition(kBatterInBowl);
    bowl_->addChild(batter_, 0, kBatterTag);
    // Undoes the offset given in initUI(), so the spoon comes to rest at kSpoonAt.
    spoon_->runAction(MoveBy::create(kSpoonSlide, {-kSpoonSlideIn, 0}));
    // Shows the spoon going round the bowl, until the child moves it.
    HintHand::show(HintHand::Gesture::Stir, this,
                   VisibleRect::getPosition(kSpoonAt.x, kSpoonAt.y, kBorderNone, kBorderNone),
                   VisibleRect::getPosition(200, 420, kBorderNone, kBorderNone), kHandZ);
}

void MixLayer::playStir(float) {
    // The unnamed parameter is there for the timer, which passes the time gone by;
    // onItemTouchBegan() passes 0.
    playEffect("sound/Stir.mp3", true);
}

void MixLayer::showStepHelp() {
    BaseLayer::showStepHelp();
    auto at = [](Vec2 design) {
        return VisibleRect::getPosition(design.x, design.y, kBorderNone, kBorderNone);
    };
    if (batter_) {
        if (spoon_->getTag() != kUsedTag)
            HintHand::remind(HintHand::Gesture::Stir, this, spoon_->getPosition(), at({200, 420}),
                             kHandZ);
        return;
    }
    // Points at the first ingredient still waiting in this order, from where it is now. One that
    // is in the bowl has lost its tag, so the lookup passes it over.
    for (int tag : {kFlourTag, kFirstEggTag, kSecondEggTag, kMilkTag, kFirstOilTag,
                    kSecondOilTag}) {
        Node* ingredient = getChildByTag(tag);
        if (ingredient && ingredient->isVisible()) {
            HintHand::remind(HintHand::Gesture::DragIngredient, this, ingredient->getPosition(),
                             at(kBowlAt), kHandZ);
            return;
        }
    }
}

void MixLayer::nextBtnClicked() {
    BaseLayer::nextBtnClicked();
    GameMaster::getInstance()->goToStepAfter("MixLayer");
}
