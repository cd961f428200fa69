#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/math/Vec2.h"

namespace engine {

// Moves the target by `delta` over the duration. Moves running together add up.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;

  protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

// Moves the target to `position` over the duration.
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;

  private:
    MoveTo(float duration, const Vec2& position) : MoveBy(duration, {}), end_(position) {}
    Vec2 end_;
};

// Moves the target by `delta` in `jumps` parabolic hops of `height` points.
class JumpBy : public ActionInterval {
  public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;

  private:
    JumpBy(float duration, const Vec2& delta, float height, int jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_;
    Vec2 previous_;
};

// Scales the target to (sx, sy) over the duration.
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

  protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    float endX_, endY_;
    float startX_ = 1, startY_ = 1;
};

// Multiplies the target's scale by (sx, sy) over the duration.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;

  private:
    ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, sx, sy), byX_(sx), byY_(sy) {}
    float byX_, byY_;
};

// Rotates the target to `degrees` over the duration.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

  private:
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}
    float end_;
    float start_ = 0;
};

// Changes the target's opacity to `opacity` over the duration.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

  protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    uint8_t end_;
    uint8_t start_ = 255;
};

// Fades the target in to full opacity.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override { return create(duration_); }

  private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// Fades the target out to full transparency.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override { return create(duration_); }

  private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// Waits for the duration.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    void update(float) override {}
    DelayTime* clone() const override { return create(duration_); }

  private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace engine
