/*
 * Changes a node's position, scale, rotation or opacity over time. Starting an action reads the
 * target's present state, and update(t) derives each new value from that start and the progress t,
 * where 1 is the end. An action therefore picks up wherever its target is when it starts. Clones
 * are built from the creation arguments and carry no progress.
 */
#include "engine/actions/IntervalActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

// Any gap between the position and previous_ was made by someone else, and start_ absorbs it. With
// start 0 and delta 100, t 0.1 sets 10; if another move adds 5, t 0.2 finds 15, shifts start_ to 5
// and sets 25.
void MoveBy::update(float t) {
    if (!target_)
        return;
    // Keep moves made by others (another move running at the same time).
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The distance depends on where the target is now, so every start works it out anew.
    delta_ = end_ - target->getPosition();
}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps));
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_)
        return;
    // Each hop runs phase from 0 to 1. With 2 jumps and height 50, t 0.25 gives phase 0.5 and lift
    // 50, the top; t 0.5 gives phase 0, the ground.
    float phase = std::fmod(t * static_cast<float>(jumps_), 1.f);
    if (t >= 1)
        phase = 0;
    float lift = height_ * 4 * phase * (1 - phase);
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + Vec2(delta_.x * t, delta_.y * t + lift);
    target_->setPosition(previous_);
}

JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return autoreleased(new ScaleTo(duration, sx, sy));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_)
        return;
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    return autoreleased(new ScaleBy(duration, sx, sy));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Replaces the bare factors with absolute scales. Repeated runs compound: by 2, scale 1 goes
    // to 2, then to 4.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

ScaleBy* ScaleBy::clone() const {
    // Passes the factors, since endX_ and endY_ hold absolute scales after a start.
    return create(duration_, byX_, byY_);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateTo::update(float t) {
    // Turns straight from start to end, not the shorter way: 350 to 10 passes 180 halfway.
    if (target_)
        target_->setRotation(start_ + (end_ - start_) * t);
}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_)
        return;
    float value =
        static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * t;
    // Rounds to nearest: 255 to 0 at t 0.5 is 127.5 and gives 128.
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

FadeTo* FadeTo::clone() const {
    return create(duration_, end_);
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

}  // namespace engine
