#pragma once

#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-screen node: content size = the visible size, anchor (0.5, 0.5),
// placed by its lower-left corner (the anchor is ignored for position) but
// scaled around its centre. Screens derive from it.
class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;

    Layer() = default;
};

// A layer filled with one colour (alpha included).
class ColorLayer : public Layer {
  public:
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color);

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    void draw(Renderer* renderer, const AffineTransform& transform) override;

    ColorLayer() = default;

  private:
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
