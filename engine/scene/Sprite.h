#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class ShaderProgram;
class SpriteFrame;
class Texture;

// A node that shows a rectangle of a texture, its anchor at its centre.
//
// Its quad is cut to the part of its picture that holds anything, with a texel
// around it for the linear filter, where leaving the rest out provably changes
// no pixel: its texture knows its visible texels (Texture::getVisibleTexels),
// it draws with a standard sprite program under a blend that keeps the
// destination under a zero texel, and not as a clipping stencil. Fewer pixels
// are filled and the quads still batch; the size, anchor, bounding box and
// texture rectangle stay the whole picture's. (The texture coordinates are
// interpolated from the smaller quad's corners: a rare pixel may round to the
// next level.)
//
// A sprite made from a missing picture is an empty sprite (zero size, blank
// texture) and the failure is logged once; it is never null. Changing the
// picture resets the content size to the new picture's.
// The picture is drawn at its own size: setting another content size later
// changes where the anchor lies and what the bounding box is, not the picture.
// Ownership: retains its texture and its program state (shared per program).
class Sprite : public Node {
  public:
    // An empty sprite.
    static Sprite* create();
    // A sprite of the picture file `name` (an empty sprite when it cannot be loaded).
    static Sprite* create(const std::string& name);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    bool init() override;
    bool initWithFile(const std::string& name);
    bool initWithTexture(Texture* texture, const Rect& rect);

    // Shows the whole picture of file `name` (an empty picture when missing).
    void setTexture(const std::string& name);
    // Shows the whole of `texture` (blank when null).
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    // The shown rectangle of the texture in its points (its pixels, unless it
    // was scaled down), from its top-left; resets the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }
    // Shows `frame` (its texture and rectangle).
    void setSpriteFrame(SpriteFrame* frame);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    // A new frame of what the sprite shows now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // Blend factors for this sprite (default ONE, ONE_MINUS_SRC_ALPHA).
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // Draws with `program` (its shared uniform state); null restores the sprite program.
    void setProgram(ShaderProgram* program);
    ShaderProgram* getProgram() const;
    ProgramState* getProgramState() const { return programState_.get(); }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

    Sprite() = default;

  protected:
    // Builds the four corners of `part` of the texture rectangle (in the
    // texture's points, from its top-left, placed where it shows within the
    // whole) for `transform` and the displayed colour.
    Quad makeQuad(const AffineTransform& transform, const Rect& part) const;
    // The part of the texture rectangle outside which the sprite provably
    // changes no pixel (the whole rectangle when that is not known); empty when
    // it changes none at all.
    Rect drawnPart(const Renderer* renderer) const;

  private:
    RefPtr<Texture> texture_;
    Rect textureRect_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    RefPtr<ProgramState> programState_;
    bool standardProgram_ = false;  // one of the engine's sprite programs
    bool flippedX_ = false;
    bool flippedY_ = false;
};

// Sets `program` on `node` and, depth first, on every sprite below it.
void setProgramOnTree(Node* node, ShaderProgram* program);

}  // namespace engine
