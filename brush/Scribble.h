#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Sprite.h"

namespace engine {
class RenderTarget;
class ShaderProgram;
class Texture;
}  // namespace engine

// The fragment shader of the brush: copies the target picture under the
// brush's opaque pixels.
extern const char* ScribbleShader_frag;

// Paints a target picture into a canvas through a brush: every dab copies into
// the canvas the part of the target that lies under the brush's opaque pixels,
// at the same place, so dragging a finger uncovers the target stroke by stroke.
//
// The effect is a fragment shader installed on the brush sprite; the canvas
// only receives what the brush draws. The brush is never attached to a scene.
// Each setBrushShader() compiles a program of its own, so two scribbles never
// share uniform values.
//
// Ownership: a plain object, created with new and deleted by its owner. It
// retains the brush sprite for its whole life and the current target from
// setTarget() until the next different target or its destruction.
class Scribble {
  public:
    enum BrushType : int {
        Paint = 0,  // blend (one, zero): the dab replaces the canvas pixels
        Erase = 1,  // blend (zero, one minus source alpha): the dab erases them
    };

    // Takes and retains `brush`; type Paint, no target. Call setBrushShader() next.
    explicit Scribble(engine::Sprite* brush);
    ~Scribble();
    Scribble(const Scribble&) = delete;
    Scribble& operator=(const Scribble&) = delete;

    // The brush sprite.
    engine::Sprite* getBrush() const { return brush_.get(); }
    // The current target, or null.
    engine::Sprite* getTarget() const { return target_.get(); }
    // The stored brush type (it may be a value other than Paint and Erase).
    BrushType getBrushType() const { return brushType_; }

    // Builds the brush program and installs it on the brush with default settings.
    void setBrushShader();
    // Compiles a program of the standard vertex shader and `fragment`, caches it under `key`.
    engine::ShaderProgram* loadShader(const std::string& fragment, const std::string& key);
    // Stores `type` and sets the brush's blend function from it (other values keep the blend).
    void setBrushType(BrushType type);
    // Shows the whole of `texture` on the brush, then setBrushTexture().
    void setBrush(engine::Texture* texture);
    // Passes the brush's texture and size to the shader.
    void setBrushTexture();
    // Makes `target` the target unless it shows the held target's texture.
    void setTarget(engine::Sprite* target);
    // Passes `target`'s texture and size to the shader (nothing for null).
    void setTargetTexture(engine::Sprite* target);
    // Solid dabs (true) or dabs graded towards the brush's top-left corner (false).
    void setTargetSolid(bool solid);
    // Dabs colour the grey parts of the target in `tint`, keeping their shading
    // (null: the target's own colours, the default).
    void setTint(const engine::Color3B* tint);
    // Brush pixels with alpha at or below `value` (0..1) are not painted.
    void setBrushAlphaTestValue(float value);
    // Target pixels with alpha below `value` (0..1) are not painted.
    void setTargetAlphaTestValue(float value);
    // Tells the shader where the top-left corner of a dab centred at `point` (in the
    // canvas's points) lies in the target picture. Uses the held brush and target.
    void setPaintPosition(engine::Sprite* target, engine::Sprite* brush, const engine::Vec2& point);
    // The dab points from `from` towards `to`, `step` points apart (the end point
    // excluded), at most kMaxDabsPerSegment of them.
    std::vector<engine::Vec2> interpolate(const engine::Vec2& from, const engine::Vec2& to,
                                          float step) const;

    // Paints one dab at world point `point`. `target` is not consulted: the held one is used.
    void paint(engine::Sprite* target, engine::RenderTarget* canvas, const engine::Vec2& point);
    // Paints the segment from world point `from` towards `to`, a quarter brush width apart.
    void paint(engine::Sprite* target, engine::RenderTarget* canvas, const engine::Vec2& from,
               const engine::Vec2& to);
    // Paints one dab at each world point in order; nothing without a held target of some size.
    void paint(engine::Sprite* target, engine::RenderTarget* canvas,
               const std::vector<engine::Vec2>& points);

    // The dab spacing of the brush as scaled now, never below 1 point.
    float getStep() const;

    // The most dabs one segment paints, however long it is.
    static constexpr size_t kMaxDabsPerSegment = 4096;

  private:
    // The dab points of interpolate() whose distance from `from` lies between
    // `firstPart` and `lastPart` (fractions of the segment's length).
    std::vector<engine::Vec2> interpolateWithin(const engine::Vec2& from, const engine::Vec2& to,
                                                float step, double firstPart,
                                                double lastPart) const;
    engine::ProgramState* uniforms() const { return brush_->getProgramState(); }

    engine::RefPtr<engine::Sprite> brush_;
    BrushType brushType_ = Paint;
    engine::RefPtr<engine::Sprite> target_;
    engine::RefPtr<engine::ShaderProgram> program_;  // the program this scribble built
};
