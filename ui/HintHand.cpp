/*
 * Shows an animated pointing hand for a gesture and keeps two tables indexed by gesture: the hand
 * now shown, and whether the gesture was done. show loops the animation and gives no hand once
 * done was called, while remind plays it twice whatever the second table says. Both go through
 * put, which replaces the gesture's earlier hand. The tables are static, so they carry over from
 * screen to screen.
 */
#include "ui/HintHand.h"

#include <array>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"

using namespace engine;

namespace {

constexpr const char* kHandPicture = "shou1.png";
// The fingertip of the picture, so that the finger points where the gesture is.
constexpr Vec2 kFingertip{0.42f, 0.92f};
constexpr size_t kGestures = static_cast<size_t>(HintHand::Gesture::kCount);

std::array<HintHand*, kGestures> shown_{};  // not owned
std::array<bool, kGestures> done_{};

size_t slot(HintHand::Gesture gesture) {
    // kCount would index one past the end of both tables, so the public methods turn it away
    // before calling this.
    return static_cast<size_t>(gesture);
}

// Once: a finger sliding from `from` to `to`, lifted and put back.
FiniteTimeAction* slide(Vec2 from, Vec2 to) {
    // The zero-length move back comes after the fade-out, so the jump is not seen; without it a
    // second round would start at `to` and stand still.
    return Sequence::create({FadeIn::create(0.15f), DelayTime::create(0.2f),
                             MoveTo::create(0.8f, to), DelayTime::create(0.3f),
                             FadeOut::create(0.2f), MoveTo::create(0, from),
                             DelayTime::create(0.4f)});
}

// Once: quick shakes from side to side, then a rest.
FiniteTimeAction* wiggle() {
    // The offsets add up to zero (30 - 60 + 60 - 60 + 30), so repeats do not drift.
    return Sequence::create({MoveBy::create(0.08f, {30, 0}), MoveBy::create(0.16f, {-60, 0}),
                             MoveBy::create(0.16f, {60, 0}), MoveBy::create(0.16f, {-60, 0}),
                             MoveBy::create(0.08f, {30, 0}), DelayTime::create(0.6f)});
}

FiniteTimeAction* gestureOnce(HintHand::Gesture gesture, Vec2 from, Vec2 to) {
    return gesture == HintHand::Gesture::Shake ? wiggle() : slide(from, to);
}

}  // namespace

HintHand* HintHand::show(Gesture gesture, Node* parent, Vec2 from, Vec2 to, int z) {
    if (gesture == Gesture::kCount || done_[slot(gesture)])
        return nullptr;
    return put(gesture, parent, from, to, z, true);
}

HintHand* HintHand::remind(Gesture gesture, Node* parent, Vec2 from, Vec2 to, int z) {
    return gesture == Gesture::kCount ? nullptr : put(gesture, parent, from, to, z, false);
}

HintHand* HintHand::put(Gesture gesture, Node* parent, Vec2 from, Vec2 to, int z, bool forGood) {
    if (!parent)
        return nullptr;
    if (HintHand* old = shown_[slot(gesture)]) {  // one hand per gesture: the newest screen's
        shown_[slot(gesture)] = nullptr;
        old->stopAllActions();
        old->removeFromParent();
    }
    auto* hand = new HintHand();
    hand->autorelease();
    if (!hand->initWithFile(kHandPicture))
        return nullptr;
    // Set once the picture has loaded; a hand that failed keeps kCount, and its destructor leaves
    // the table alone.
    hand->gesture_ = gesture;
    hand->setAnchorPoint(kFingertip);
    hand->setPosition(from);
    if (forGood) {
        hand->runAction(RepeatForever::create(gestureOnce(gesture, from, to)));
    } else {
        hand->runAction(Sequence::create({gestureOnce(gesture, from, to),
                                          gestureOnce(gesture, from, to), RemoveSelf::create()}));
    }
    parent->addChild(hand, z);
    shown_[slot(gesture)] = hand;
    return hand;
}

void HintHand::done(Gesture gesture) {
    if (gesture == Gesture::kCount)
        return;
    done_[slot(gesture)] = true;
    if (HintHand* hand = shown_[slot(gesture)]) {
        shown_[slot(gesture)] = nullptr;
        hand->stopAllActions();
        hand->removeFromParent();
    }
}

HintHand* HintHand::shown(Gesture gesture) {
    return gesture == Gesture::kCount ? nullptr : shown_[slot(gesture)];
}

void HintHand::resetAll() {
    // Hands now on stage stay there and stay listed.
    done_.fill(false);
}

HintHand::~HintHand() {
    // A replaced hand may be freed after its successor took the slot; the comparison keeps the
    // successor's entry.
    if (gesture_ != Gesture::kCount && shown_[slot(gesture_)] == this)
        shown_[slot(gesture_)] = nullptr;
}
