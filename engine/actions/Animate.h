#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// A list of sprite frames shown one after the other, `delayPerUnit` seconds
// each, `loops` times. Retains its frames.
class Animation : public Ref {
  public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    void addSpriteFrame(SpriteFrame* frame) { frames_.pushBack(frame); }
    // Adds a frame of the whole picture file `name` (skipped with a log line when missing).
    void addSpriteFrameWithFile(const std::string& name);
    const Vector<SpriteFrame*>& getFrames() const { return frames_; }
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    // Put the sprite's own frame back when the animation ends.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    float getDuration() const {
        return delayPerUnit_ * static_cast<float>(frames_.size() * loops_);
    }

  private:
    Animation() = default;
    Vector<SpriteFrame*> frames_;
    float delayPerUnit_ = 0.1f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

// Plays an animation on a sprite target. Retains the animation.
class Animate : public ActionInterval {
  public:
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override { return create(animation_.get()); }
    Animation* getAnimation() const { return animation_.get(); }

  private:
    explicit Animate(Animation* animation);
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    int shownIndex_ = -1;
};

}  // namespace engine
