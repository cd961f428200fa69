#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/FrameStats.h"
#include "engine/render/FramebufferStack.h"
#include "engine/render/FullResolutionPoint.h"

namespace engine {

class ProgramState;
class ShaderProgram;
class Texture;

// One corner of a sprite quad: world position, premultiplied colour, texture
// coordinate (from the picture's top-left).
struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

// A textured quad: corners bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
};

// Queues what nodes draw and executes it in order.
//
// Contents
//   1. Queueing: quads and commands (arbitrary GL work such as stencil or
//      canvas switches), kept in submission order.
//   2. Batching: consecutive quads with the same texture, program state and
//      blend function become one draw call. A batch of the sprite program whose
//      quads are all untinted (opaque white) draws with the untinted sprite
//      program (no colour multiply); one whose picture and quad colours are all
//      opaque, with the default blend, draws without blending. A quad wholly
//      off the surface is not drawn (when its program places corners by the
//      projection alone), so the quads around it may share a draw call. All
//      three give the same pixels.
//   3. Frame set-up: clearing and the letterboxed viewport.
//   4. Full resolution: where a frame drawn at a share of the window's pixels
//      goes on at every pixel (FullResolutionPoint), for text.
// The queue holds a reference to each texture and program state it will draw
// with, so a sprite may die before its quads are drawn.
class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // --- 1. Queueing ---------------------------------------------------------------------
    void addQuad(const Quad& quad, Texture* texture, ProgramState* state, BlendFunc blend);
    // Runs `command` in order with the quads, after drawing those queued before it.
    void addCommand(std::function<void()> command);
    // Draws everything queued now.
    void flush();
    // Quads and commands waiting.
    size_t queuedCount() const { return items_.size(); }
    // The world-space box of the quads queued from item `first` on (empty when
    // there are none); none when a command was queued among them or the queue
    // was drawn meanwhile, since their placement is then unknown.
    std::optional<Rect> boundsOfQuadsSince(size_t first) const;
    // Forgets the quads and commands queued from item `first` on, undrawn (a node
    // visited only to learn where it would draw). The projection in force is
    // not restored: drop only what left it as it was.
    void dropQueuedSince(size_t first);

    // Quads queued between these draw a clipping stencil, where every fragment
    // counts, a transparent one too (stencils may nest).
    void beginQueuingStencil() { ++stencilsQueuing_; }
    void endQueuingStencil() { --stencilsQueuing_; }
    bool isQueuingStencil() const { return stencilsQueuing_ > 0; }

    // Projection for the quads queued after this call.
    void setProjection(const Mat4& projection);
    // The projection in force at the end of the queue.
    const Mat4& getProjection() const { return queuedProjection_; }
    // Makes the program state be applied again before the next draw (after a
    // command changed GL state behind the renderer's back).
    void invalidateState();

    // --- 3. Frame set-up ------------------------------------------------------------------
    // Clears the colour of the whole framebuffer (`framebufferWidth` x
    // `framebufferHeight` pixels) to black, then sets `viewport` (pixels) and an
    // orthographic projection of `designSize` points. The stencil is cleared by
    // the frame's first clipping level, if it has one. The frame is drawn into
    // `framebuffer` (GL name; 0, the default, is the window).
    void beginFrame(int framebufferWidth, int framebufferHeight, const Rect& viewport,
                    const Size& designSize, unsigned framebuffer = 0);
    const Rect& getViewport() const { return viewport_; }
    // The framebuffers drawn into while the queue executes (window at the bottom,
    // canvases above it); only commands may use it.
    FramebufferStack& getFramebufferStack() { return framebuffers_; }

    // --- 4. Full resolution --------------------------------------------------------------
    // Text queued from item `first` on asks to be drawn at the window's full
    // resolution when the frame is drawn at a lower scale.
    void askFullResolutionFrom(size_t first) { fullResolution_.ask(first); }
    // Clips and canvases say when they open and close, as they are queued.
    void openQueuedClip() { fullResolution_.openClip(items_.size()); }
    void openQueuedCanvas() { fullResolution_.openCanvas(items_.size()); }
    void closeQueuedClipOrCanvas() { fullResolution_.close(); }
    // The item of this frame's queue (since beginFrame) from which drawing may
    // go on at full resolution; none when no text asked, or could.
    std::optional<size_t> fullResolutionPoint() const { return fullResolution_.point(); }
    // Puts `command` at item `position` of the queue, before what was queued there.
    void insertCommand(size_t position, std::function<void()> command);
    // Draws `quad` at once with `projection` (from inside a command: drawing
    // that belongs at one place of the queue, whatever is queued around it).
    void drawQuadNow(const Quad& quad, Texture* texture, ProgramState* state, BlendFunc blend,
                     const Mat4& projection);

    // Statistics since the last reset.
    const FrameStats& getStats() const { return stats_; }
    void resetStats() { stats_ = {}; }

  private:
    struct QuadItem {
        Quad quad;
        Texture* texture;
        ProgramState* state;
        BlendFunc blend;
    };
    struct Item {
        bool isCommand;
        size_t index;
    };

    void drawBatch();
    // Adds `q`, which covers `pixels` of the surface, to the batch, drawing the
    // batch first when `q` cannot share its draw call.
    void batchQuad(const QuadItem& q, double pixels);
    void bindBuffers();
    void applyBlend(BlendFunc blend);
    // The state a batch of `batchState_` draws with (the untinted one when it may).
    ProgramState* programStateForBatch();

    // Queue
    std::vector<Item> items_;
    std::vector<QuadItem> quads_;
    std::vector<std::function<void()>> commands_;
    std::vector<RefPtr<Ref>> keepAlive_;
    Texture* lastQueuedTexture_ = nullptr;
    ProgramState* lastQueuedState_ = nullptr;
    Mat4 queuedProjection_;
    int stencilsQueuing_ = 0;

    // Execution
    std::vector<Vertex> batch_;
    Texture* batchTexture_ = nullptr;
    ProgramState* batchState_ = nullptr;
    BlendFunc batchBlend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    bool batchTinted_ = false;       // a corner colour is not opaque white
    bool batchTranslucent_ = false;  // a corner colour has alpha below 255
    ShaderProgram* spriteProgram_ = nullptr;
    RefPtr<ProgramState> untintedState_;
    Mat4 projection_;
    bool projectionChanged_ = true;
    ProgramState* appliedState_ = nullptr;
    unsigned boundTexture_ = 0;
    std::optional<BlendFunc> appliedBlend_;  // none: not known
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    bool flushing_ = false;

    Rect viewport_;
    FramebufferStack framebuffers_;
    FullResolutionPoint fullResolution_;
    FrameStats stats_;
};

}  // namespace engine
