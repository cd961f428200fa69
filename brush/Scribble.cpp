#include "brush/Scribble.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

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

namespace {

// The part [t0, t1] (0 = `from`, 1 = `to`) of the segment that lies in `area`,
// or nothing when it misses it (Liang-Barsky clipping).
std::optional<std::pair<double, double>> partInside(const Vec2& from, const Vec2& to,
                                                    const Rect& area) {
    double t0 = 0, t1 = 1;
    double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    const double edges[4][2] = {{-dx, double(from.x) - area.getMinX()},
                                {dx, area.getMaxX() - double(from.x)},
                                {-dy, double(from.y) - area.getMinY()},
                                {dy, area.getMaxY() - double(from.y)}};
    for (const auto& [p, q] : edges) {
        if (!std::isfinite(p) || !std::isfinite(q))
            return std::nullopt;
        if (p == 0) {
            if (q < 0)
                return std::nullopt;
            continue;
        }
        double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return std::make_pair(t0, t1);
}

// The point `part` of the way from `from` to `to`, computed in double so that
// a point near the end of a very long segment is still exact to the pixel.
Vec2 pointAlong(const Vec2& from, const Vec2& to, double part) {
    return {static_cast<float>(from.x + (double(to.x) - from.x) * part),
            static_cast<float>(from.y + (double(to.y) - from.y) * part)};
}

}  // namespace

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
uniform vec4 v_tint;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
// Colours the grey parts of a paintable picture in v_tint.rgb, keeping their
// shading: the grey of the picture's middle tone becomes the tint, darker greys
// darker, lighter ones run to white. Coloured and dark pixels (outlines, toppings)
// stay as they are.
const float kMiddleGrey = 0.741;
vec4 tinted(vec4 picture) {
    if (v_tint.a < 0.5 || picture.a <= 0.0)
        return picture;
    vec3 rgb = picture.rgb / picture.a;
    float light = dot(rgb, vec3(0.299, 0.587, 0.114));
    float t = light / kMiddleGrey;
    vec3 shaded = t <= 1.0 ? v_tint.rgb * t
                           : mix(v_tint.rgb, vec3(1.0), clamp((t - 1.0) / (1.0 / kMiddleGrey - 1.0), 0.0, 1.0));
    float saturation = max(rgb.r, max(rgb.g, rgb.b)) - min(rgb.r, min(rgb.g, rgb.b));
    float grey = (1.0 - smoothstep(0.04, 0.12, saturation)) * smoothstep(0.2, 0.4, light);
    return vec4(mix(rgb, shaded, grey) * picture.a, picture.a);
}
void main() {
    vec4 brush = texture2D(s_texture_brush, v_texCoord);
    if (brush.a <= f_alpha_value_brush)
        discard;
    vec2 at = (v_texCoord_target + v_texCoord * v_texSize_brush) / v_texSize_target;
    vec4 target = texture2D(s_texture_target, at);
    if (target.a < f_alpha_value_target)
        discard;
    vec4 colour = v_fragmentColor * tinted(target);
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

void Scribble::setBrushShader() {
    ShaderProgram* program = loadShader(ScribbleShader_frag, kScribbleShaderName);
    if (!program || !brush_ || brush_->getProgram() == program)
        return;
    if (program_)
        ProgramState::forget(program_.get());
    program_ = program;
    setProgramOnTree(brush_.get(), program);
    setBrushAlphaTestValue(0);
    setTargetAlphaTestValue(0);
    setTargetSolid(true);
    setTint(nullptr);
    setBrushTexture();
}

void Scribble::setTint(const Color3B* tint) {
    if (!tint) {
        uniforms()->setUniformVec4("v_tint", 0, 0, 0, 0);
        return;
    }
    uniforms()->setUniformVec4("v_tint", tint->r / 255.f, tint->g / 255.f, tint->b / 255.f, 1);
}

ShaderProgram* Scribble::loadShader(const std::string& fragment, const std::string& key) {
    ShaderProgram* program = ShaderProgram::createWithFragment(fragment, key);
    checkGLError(__FILE__, "loadShader", __LINE__);
    if (program)
        ProgramCache::getInstance().addProgram(program, key);
    return program;
}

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
    brush_->setDisplayFrame(
        SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height)));
    setBrushTexture();
}

void Scribble::setBrushTexture() {
    Size size = brush_->getContentSize();
    uniforms()->setUniformVec2("v_texSize_brush", {size.width, size.height});
    uniforms()->setUniformTexture("s_texture_brush", brush_->getTexture());
}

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

void Scribble::setTargetSolid(bool solid) {
    uniforms()->setUniformInt("v_solid_brush", solid ? 1 : 0);
}

void Scribble::setBrushAlphaTestValue(float value) {
    assertLog(value >= 0 && value <= 1, kAlphaRangeMessage);
    uniforms()->setUniformFloat("f_alpha_value_brush", value);
}

void Scribble::setTargetAlphaTestValue(float value) {
    assertLog(value >= 0 && value <= 1, kAlphaRangeMessage);
    uniforms()->setUniformFloat("f_alpha_value_target", value);
}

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

std::vector<Vec2> Scribble::interpolate(const Vec2& from, const Vec2& to, float step) const {
    return interpolateWithin(from, to, step, 0, 1);
}

std::vector<Vec2> Scribble::interpolateWithin(const Vec2& from, const Vec2& to, float step,
                                              double firstPart, double lastPart) const {
    std::vector<Vec2> points;
    double distance = std::hypot(double(to.x) - from.x, double(to.y) - from.y);
    if (!std::isfinite(distance) || distance < 1)
        return points;
    // A step below one point could never advance past the next whole point.
    double stride = std::max(std::floor(step), 1.f);
    double count = std::floor(distance);
    // Dabs sit at whole multiples of the step from `from`; only those within
    // [firstPart, lastPart] of the segment are wanted.
    double first = std::max(0.0, std::ceil(firstPart * distance / stride) * stride);
    double last = std::min(count - 1, lastPart * distance);
    for (double i = first; i <= last && points.size() < kMaxDabsPerSegment; i += stride)
        points.push_back(pointAlong(from, to, i / distance));
    return points;
}

float Scribble::getStep() const {
    float step = std::floor(brush_->getContentSize().width * brush_->getScaleX() / 4);
    return std::max(step, 1.f);
}

void Scribble::paint(Sprite* target, RenderTarget* canvas, const Vec2& point) {
    paint(target, canvas, std::vector<Vec2>{point});
}

void Scribble::paint(Sprite* target, RenderTarget* canvas, const Vec2& from, const Vec2& to) {
    if (!canvas)
        return;
    // Only the part of the segment whose dabs can touch the canvas is painted,
    // so a finger far off the canvas costs nothing.
    Sprite* picture = canvas->getSprite();
    const Size& size = picture->getContentSize();
    Size brush = brush_->getContentSize();
    float reach = std::hypot(brush.width * brush_->getScaleX(), brush.height * brush_->getScaleY());
    Rect area(-reach, -reach, size.width + 2 * reach, size.height + 2 * reach);
    auto part =
        partInside(picture->convertToNodeSpace(from), picture->convertToNodeSpace(to), area);
    if (part)
        paint(target, canvas, interpolateWithin(from, to, getStep(), part->first, part->second));
}

void Scribble::paint(Sprite* target, RenderTarget* canvas, const std::vector<Vec2>& points) {
    // Without a target picture there is nothing to uncover (and the shader
    // would divide by a zero size).
    if (!canvas || !target_ || target_->getContentSize().width <= 0 ||
        target_->getContentSize().height <= 0)
        return;
    Renderer* renderer = Director::getInstance()->getRenderer();
    for (const Vec2& point : points) {
        Vec2 local = canvas->getSprite()->convertToNodeSpace(point);
        setPaintPosition(target, brush_.get(), local);
        brush_->setPosition(local);
        canvas->begin();
        brush_->visit(renderer);
        canvas->end();
        renderer->flush();  // the dab is in the canvas before the next one is placed
    }
}
