/*
 * Stages the party effects as children of one node: confetti with a cheer, a mascot that walks in,
 * and a play button. cheer can run again and again, while taste and allGone each latch a flag on
 * their first call and ignore later ones. allGone calls cheer itself, so the confetti restarts
 * along with the button.
 */
#include "share/Celebration.h"

#include "core/SoundEffect.h"
#include "core/VisibleRect.h"
#include "core/Voice.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Armature.h"
#include "engine/scene/ArmatureLibrary.h"
#include "engine/scene/ArmaturePlayer.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

constexpr const char* kConfettiFile = "confetti.plist";
constexpr const char* kArmatureFile = "tavvi/tavvi.ExportJson";
constexpr const char* kMascot = "tavvi";
constexpr float kConfettiTop = 1000;   // just above the design area
constexpr float kBreathSeconds = 0.5f;  // half a breath of the play button
constexpr float kBreathScale = 1.08f;
constexpr float kPlaySize = 200;

}  // namespace

Celebration* Celebration::create() {
    return makeAutoreleased<Celebration>();
}

bool Celebration::init() {
    return Node::init();
}

void Celebration::cheer() {
    playEffect(kCheerSound);
    // Clears confetti still falling from an earlier cheer, so at most one emitter carries the tag.
    // The sound has already started, so it is heard even if the emitter cannot be created.
    removeChildByTag(kConfettiTag);
    ParticleEmitter* confetti = ParticleEmitter::create(kConfettiFile);
    if (!confetti)
        return;
    confetti->setPosition(VisibleRect::getPosition(320, kConfettiTop));
    confetti->setAutoRemoveOnFinish(true);
    addChild(confetti, 2, kConfettiTag);
}

void Celebration::taste() {
    if (tasted_)
        return;
    // Set before loading, so a mascot that cannot be created is not tried again and hasTasted()
    // still turns true.
    tasted_ = true;
    ArmatureLibrary::getInstance()->addArmatureFileInfo(kArmatureFile);
    Armature* mascot = Armature::create(kMascot);
    if (!mascot)
        return;
    mascot->setScale(kMascotScale);
    Vec2 at = VisibleRect::getPosition(kMascotAt.x, kMascotAt.y);
    mascot->setPosition(at + Vec2(400, 0));  // beyond the right edge of the design area
    addChild(mascot, 1, kMascotTag);
    // The movement and its sound wait for the end of the walk. The captured pointer is the very
    // node that runs this sequence.
    mascot->runAction(Sequence::create(
        {MoveTo::create(kWalkInSeconds, at), CallFunc::create([mascot] {
             mascot->getAnimation()->playByName(kTasteMovement);
             playEffect(kTasteSound);
         })}));
}

void Celebration::allGone() {
    if (allGone_)
        return;
    allGone_ = true;
    Voice::say(kAllGoneText);
    cheer();
    Button* play = Button::create(kPlayPicture, "", "");
    play->setFallbackSize({kPlaySize, kPlaySize});
    play->setPosition(VisibleRect::getPosition(kPlayAt.x, kPlayAt.y));
    // play_ is read at the press, so setPlay may come after the button is shown; with no callback
    // set, a press does nothing.
    play->setTouchCallback([this](Ref*, TouchEventType type) {
        if (type == TouchEventType::Ended && play_)
            play_();
    });
    // Half a second up to 1.08 and half a second back to 1, repeated without end.
    play->runAction(RepeatForever::create(Sequence::create(
        {ScaleTo::create(kBreathSeconds, kBreathScale), ScaleTo::create(kBreathSeconds, 1)})));
    addChild(play, 3, kPlayTag);
}
