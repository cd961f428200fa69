#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

// Shows its children only where its stencil node draws (or, inverted, only
// where it does not).
//
// The stencil is drawn, with this node's transform and without touching the
// colour buffer, into the stencil buffer of whatever is being drawn into (the
// window or a canvas), and cleared again afterwards, only within the bounds of
// the stencil's pictures (StencilStack does the GL work). Pixels of the stencil whose texture alpha is at or below
// the alpha threshold do not count, so a picture's transparent parts let nothing
// through; a threshold of 1 (the default) turns the alpha test off and the
// stencil's whole quads count. Clipping nodes nest (each level uses one bit of
// the 8-bit stencil; deeper levels clip by the outer ones only, with a log
// line) and combine with scissor clipping. Without a stencil the children are
// drawn unclipped.
//
// Ownership: retains its stencil, which is not a child: it is drawn, entered and
// left the stage with this node, and must not have a parent of its own.
class ClippingNode : public Node {
  public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    // 0..1; stencil pixels with alpha at or below it do not count (1 = no alpha test).
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    // Inverted: the children show where the stencil does not count.
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform,
               uint8_t parentOpacity = 255, Color3B parentColor = Color3B::WHITE) override;
    using Node::visit;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    ClippingNode() = default;

  private:
    // Queues the stencil's quads, drawn with the alpha-test program when there is one.
    void drawStencil(Renderer* renderer, const AffineTransform& transform);
    bool ownsStencilStage() const { return stencil_ && !stencil_->getParent(); }

    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace engine
