/*
 * Turns the running progress of an interval action into the sprite frame to show. The create
 * functions hand back autoreleased objects, so a caller that keeps one across frames must retain
 * it. Starting resets the shown index and may save the sprite's own frame, each update swaps the
 * frame only when the index changes, and stopping puts a saved frame back.
 */
#include "engine/actions/Animate.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    animation->frames_ = frames;
    animation->delayPerUnit_ = delayPerUnit;
    animation->loops_ = loops;
    return animation;
}

void Animation::addSpriteFrameWithFile(const std::string& name) {
    if (SpriteFrame* frame = SpriteFrame::create(name)) {
        frames_.pushBack(frame);
    } else {
        logWarning("Animation: frame %s skipped", name.c_str());
    }
}

Animate* Animate::create(Animation* animation) {
    auto* action = new Animate(animation);
    action->autorelease();
    return action;
}

// The length is read once, here: 4 frames at 0.1 s and 2 loops give 0.8 s. Frames or loops added
// to the animation afterwards do not lengthen this action.
Animate::Animate(Animation* animation)
    : ActionInterval(animation ? animation->getDuration() : 0), animation_(animation) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update sets a frame even when the action is started
    // again.
    shownIndex_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    originalFrame_ =
        sprite && animation_->getRestoreOriginalFrame() ? sprite->getSpriteFrame() : nullptr;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty())
        return;
    float loops = static_cast<float>(animation_->getLoops());
    // Keeps the fraction of the current loop: with 2 loops and 4 frames, t = 0.625 gives 1.25, so
    // 0.25 and frame 1. At t = 1 the fraction would be 0 and flash the first frame, hence the
    // fixed 1, which the min below turns into the last frame.
    float withinLoop = t >= 1 ? 1.f : t * loops - static_cast<float>(static_cast<int>(t * loops));
    int count = static_cast<int>(frames.size());
    int index = std::min(count - 1, static_cast<int>(withinLoop * static_cast<float>(count)));
    if (index != shownIndex_) {
        sprite->setSpriteFrame(frames[static_cast<size_t>(index)]);
        shownIndex_ = index;
    }
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(target_); sprite && originalFrame_) {
        sprite->setSpriteFrame(originalFrame_.get());
    }
    ActionInterval::stop();
}

}  // namespace engine
