/*
 * Paints a picture into a canvas dab by dab, through a brush sprite whose shader takes its shape
 * from the brush and its colours from the target picture. setBrushShader comes first, as it resets
 * the alpha limits and the solid flag; setTarget then supplies the picture. Each paint call ends
 * in the overload taking a list of points, which for every point tells the shader which part of
 * the picture lies under the brush and draws the brush into the canvas.
 */
#include "utils/Scribble/Scribble.h"

#include <cmath>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/GLError.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/SpriteFrame.h"

using namespace engine;

// Texture coordinates run from the picture's top-left corner, in the brush
// and in the target alike; v_texCoord_target is the dab's top-left corner in
// the target picture, in points.
const char* ScribbleShader_frag = R"(
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
uniform sampler2D s_texture_brush;
uniform vec2 v_texSize_brush;
uniform sampler2D s_texture_target;
uniform vec2 v_texSize_target;
uniform float f_alpha_value_brush;
uniform float f_alpha_value_target;
uniform vec2 v_texCoord_target;
uniform int v_solid_brush;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    vec4 brush = texture2D(s_texture_brush, v_texCoord);
    if (brush.a <= f_alpha_value_brush)
        discard;
    vec2 at = (v_texCoord_target + v_texCoord * v_texSize_brush) / v_texSize_target;
    vec4 target = texture2D(s_texture_target, at);
    if (target.a < f_alpha_value_target)
        discard;
    vec4 colour = v_fragmentColor * target;
    if (v_solid_brush == 0)
        colour.a *= length(v_texCoord) * 0.5;
    gl_FragColor = colour;
}
)";

namespace {
constexpr const char* kScribbleShaderName = "kScribbleShaderName";
constexpr const char* kAlphaRangeMessage = "Apha value must in [0.0,1.0]";
}  // namespace

Scribble::Scribble(Sprite* brush) : brush_(brush) {}

Scribble::~Scribble() {
    // The program belongs to this scribble alone: hand the brush back to the
    // sprite program and drop the program's uniform state (it would otherwise
    // keep the program and the pictures it was given for the rest of the run).
    if (program_ && brush_ && brush_->getProgram() == program_.get())
        setProgramOnTree(brush_.get(), nullptr);
    if (program_)
        ProgramState::forget(program_.get());
}

// Does nothing if the program cannot be built or there is no brush. Otherwise the brush gets the
// new program with its defaults: both alpha limits 0, solid on, and the brush's own size and
// texture. The target's size and texture are not sent here but by setTargetTexture.
void Scribble::setBrushShader() {
    ShaderProgram* program = loadShader(ScribbleShader_frag, kScribbleShaderName);
    if (!program || !brush_ || brush_->getProgram() == program)
        return;
    // Must run while program_ still holds the old program, whose uniform state could not be named
    // afterwards.
    if (program_)
        ProgramState::forget(program_.get());
    program_ = program;
    setProgramOnTree(brush_.get(), program);
    setBrushAlphaTestValue(0);
    setTargetAlphaTestValue(0);
    setTargetSolid(true);
    setBrushTexture();
}

ShaderProgram* Scribble::loadShader(const std::string& fragment, const std::string& key) {
    ShaderProgram* program = ShaderProgram::createWithFragment(fragment, key);
    checkGLError(__FILE__, "loadShader", __LINE__);
    if (program)
        ProgramCache::getInstance().addProgram(program, key);
    return program;
}

// Paint replaces the canvas pixel with the shader's result. Erase adds no colour and scales what
// is there by one minus the dab's alpha: alpha 1 clears the pixel, 0.25 leaves three quarters of
// it. Pixels the shader discards stay as they were in both cases, and another type leaves the
// blending unchanged.
void Scribble::setBrushType(BrushType type) {
    brushType_ = type;
    if (type == Paint)
        brush_->setBlendFunc({BlendFunc::ONE, BlendFunc::ZERO});
    else if (type == Erase)
        brush_->setBlendFunc({BlendFunc::ZERO, BlendFunc::ONE_MINUS_SRC_ALPHA});
}

void Scribble::setBrush(Texture* texture) {
    if (!texture)
        return;
    Size size = texture->getContentSize();
    // The frame covers the whole texture, so the shader's brush coordinates run from 0 to 1; it
    // multiplies them by the brush size to find its place in the picture.
    brush_->setDisplayFrame(
        SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height)));
    // The shader holds its own copy of the brush's size and texture, which must follow the new
    // frame.
    setBrushTexture();
}

void Scribble::setBrushTexture() {
    Size size = brush_->getContentSize();
    uniforms()->setUniformVec2("v_texSize_brush", {size.width, size.height});
    uniforms()->setUniformTexture("s_texture_brush", brush_->getTexture());
}

// A target with the picture already in use sends nothing again. Null clears target_ and leaves the
// uniforms alone; paint then draws nothing until a target is set.
void Scribble::setTarget(Sprite* target) {
    if (target_ && target && target->getTexture() == target_->getTexture())
        return;
    target_ = target;
    setTargetTexture(target);
}

void Scribble::setTargetTexture(Sprite* target) {
    if (!target)
        return;
    Size size = target->getContentSize();
    uniforms()->setUniformVec2("v_texSize_target", {size.width, size.height});
    uniforms()->setUniformTexture("s_texture_target", target->getTexture());
}

// Solid keeps the picture's alpha as it is; otherwise the shader scales it by half the distance
// from the brush's top-left corner in texture coordinates, about 0.35 at the centre.
void Scribble::setTargetSolid(bool solid) {
    uniforms()->setUniformInt("v_solid_brush", solid ? 1 : 0);
}

// The shader discards brush pixels at or below this limit, so 0 already drops the fully
// transparent ones.
void Scribble::setBrushAlphaTestValue(float value) {
    assertLog(value >= 0 && value <= 1, kAlphaRangeMessage);
    uniforms()->setUniformFloat("f_alpha_value_brush", value);
}

// Here only pixels strictly below the limit are discarded, so 0 drops none.
void Scribble::setTargetAlphaTestValue(float value) {
    assertLog(value >= 0 && value <= 1, kAlphaRangeMessage);
    uniforms()->setUniformFloat("f_alpha_value_target", value);
}

// Works out the dab's top-left corner in the picture, with y turned to run downwards, taking
// target_'s position as its centre. For a 200 x 100 target at (100, 50) and a 20 x 20 brush at
// (50, 80), x = -50 + 100 - 10 = 40 and y = 100 - (30 + 50 + 10) = 10.
void Scribble::setPaintPosition(Sprite* /*target*/, Sprite* /*brush*/, const Vec2& point) {
    if (!target_)
        return;
    Vec2 t = target_->getPosition();
    Size targetSize = target_->getContentSize();
    Size brushSize = brush_->getContentSize();
    float x = (point.x - t.x) + targetSize.width / 2 - brushSize.width / 2;
    float y = targetSize.height - ((point.y - t.y) + targetSize.height / 2 + brushSize.height / 2);
    uniforms()->setUniformVec2("v_texCoord_target", {x, y});
}

// Gives points from `from` towards `to`, leaving out the end: a distance of 10 with step 4 gives
// the points at 0, 4 and 8. A distance under 1 gives none, which also keeps the division below
// away from zero.
std::vector<Vec2> Scribble::interpolate(const Vec2& from, const Vec2& to, float step) const {
    std::vector<Vec2> points;
    float distance = from.distance(to);
    // A distance that is infinite or not a number has no valid conversion to int.
    if (!std::isfinite(distance))
        return points;
    // A step below one point could never advance past the next whole point.
    step = std::max(step, 1.f);
    int count = static_cast<int>(distance);
    for (int i = 0; i < count; i = static_cast<int>(static_cast<float>(i) + step))
        points.push_back(from + (to - from) * (static_cast<float>(i) / distance));
    return points;
}

float Scribble::getStep() const {
    // A quarter of the brush's drawn width, so that neighbouring dabs overlap into a line: 64 wide
    // at scale 0.5 gives 8. Below 4 points the floor gives 0, hence the minimum of 1.
    float step = std::floor(brush_->getContentSize().width * brush_->getScaleX() / 4);
    return std::max(step, 1.f);
}

void Scribble::paint(Sprite* target, RenderTarget* canvas, const Vec2& point) {
    paint(target, canvas, std::vector<Vec2>{point});
}

void Scribble::paint(Sprite* target, RenderTarget* canvas, const Vec2& from, const Vec2& to) {
    paint(target, canvas, interpolate(from, to, getStep()));
}

void Scribble::paint(Sprite* target, RenderTarget* canvas, const std::vector<Vec2>& points) {
    // Without a target picture there is nothing to uncover (and the shader
    // would divide by a zero size).
    if (!canvas || !target_ || target_->getContentSize().width <= 0 ||
        target_->getContentSize().height <= 0)
        return;
    Renderer* renderer = Director::getInstance()->getRenderer();
    for (const Vec2& point : points) {
        // Points come in world coordinates. The result is compared with target_'s position, so the
        // target must be placed in the same space as the canvas sprite's contents.
        Vec2 local = canvas->getSprite()->convertToNodeSpace(point);
        // The shader's offset and the brush's position must both come from this same point before
        // the visit, or the dab would show a part of the picture that belongs elsewhere.
        setPaintPosition(target, brush_.get(), local);
        brush_->setPosition(local);
        canvas->begin();
        brush_->visit(renderer);
        canvas->end();
        renderer->flush();  // the dab is in the canvas before the next one is placed
    }
}
