/*
 * Queues quads and commands in drawing order and, on flush(), merges neighbouring quads into
 * shared draw calls. items_ holds the order and points by index into quads_ and commands_, while
 * keepAlive_ retains textures and states until they are drawn. flush() takes the whole queue and
 * grows a batch while texture, state and blending stay the same; a change, a command or a full
 * batch draws it. The applied state, texture and blending are remembered so that unchanged ones
 * are not set again. beginFrame() queues its GL set-up, whereas drawQuadNow() draws at once.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/render/Framebuffer.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/GL.h"

namespace engine {

namespace {
// 16-bit indices address at most 65536 vertices: 16384 quads per draw call.
constexpr size_t kMaxQuadsPerDraw = 16384;

// The box a quad's corners span in normalised device coordinates, where the
// surface is -1..1 on both axes.
struct DeviceBox {
    float minX, maxX, minY, maxY;

    // Wholly beyond one edge of the surface: the rasteriser would clip all of it away.
    bool isOffSurface() const { return maxX < -1 || minX > 1 || maxY < -1 || minY > 1; }
    // No width or no height (a picture scaled to nothing): it covers no pixel.
    bool isEmpty() const { return maxX <= minX || maxY <= minY; }
};

// Applies only the x and y rows of the column-major matrix, with z taken as 0 and no divide by w,
// so the result holds for affine projections such as the orthographic one of beginFrame(). For a
// design width of 960, x = 720 lands at 720 * 2 / 960 - 1 = 0.5.
DeviceBox deviceBoxOf(const Quad& quad, const Mat4& projection) {
    const float* m = projection.data();
    constexpr float kFar = std::numeric_limits<float>::max();
    // Starts inside out so that the first corner replaces all four limits. Taking the minimum and
    // maximum over the corners also gives mirrored quads a positive size, so they do not count as
    // empty.
    DeviceBox box{kFar, -kFar, kFar, -kFar};
    for (const Vertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        float x = m[0] * v->x + m[4] * v->y + m[12];
        float y = m[1] * v->x + m[5] * v->y + m[13];
        box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
        box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
    }
    return box;
}

// Pixels of a `viewport` that `quad` (spanning `box`) covers under
// `projection`: the area of its box clipped to the viewport, times the share of
// the box the quad fills (exact for unrotated quads).
double coveredPixels(const Quad& quad, const DeviceBox& box, const Mat4& projection,
                     const Size& viewport) {
    const float* m = projection.data();
    float boxArea = (box.maxX - box.minX) * (box.maxY - box.minY);
    // A flat box covers nothing, and its area is the divisor below.
    if (boxArea <= 0)
        return 0;
    float clippedArea = std::max(0.f, std::min(box.maxX, 1.f) - std::max(box.minX, -1.f)) *
                        std::max(0.f, std::min(box.maxY, 1.f) - std::max(box.minY, -1.f));
    // Twice the area of triangle bl-br-tl (in NDC), the whole parallelogram.
    float ax = m[0] * (quad.br.x - quad.bl.x) + m[4] * (quad.br.y - quad.bl.y);
    float ay = m[1] * (quad.br.x - quad.bl.x) + m[5] * (quad.br.y - quad.bl.y);
    float bx = m[0] * (quad.tl.x - quad.bl.x) + m[4] * (quad.tl.y - quad.bl.y);
    float by = m[1] * (quad.tl.x - quad.bl.x) + m[5] * (quad.tl.y - quad.bl.y);
    // The cross product of the two edges leaving bl, made absolute because mirroring turns its
    // sign. A square rotated by 45 degrees in device space has half the area of its box, so half
    // the clipped box is counted.
    float quadArea = std::abs(ax * by - ay * bx);
    // NDC spans 2 x 2 over the viewport.
    return static_cast<double>(clippedArea * quadArea / boxArea) / 4 * viewport.width *
           viewport.height;
}

bool isTinted(const Quad& quad) {
    for (const Vertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        // The AND is 255 only if all four bytes are 255, so a white but half transparent vertex
        // counts as tinted too: its alpha needs the colour multiply.
        if ((v->r & v->g & v->b & v->a) != 255)
            return true;
    }
    return false;
}

bool isTranslucent(const Quad& quad) {
    return (quad.bl.a & quad.br.a & quad.tl.a & quad.tr.a) != 255;
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    // A name of 0 means bindBuffers() has not run yet. Otherwise the GL context that made the
    // buffers has to be current here.
    if (vertexBuffer_)
        glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_)
        glDeleteBuffers(1, &indexBuffer_);
}

// --- 1. Queueing -----------------------------------------------------------------------

void Renderer::addQuad(const Quad& quad, Texture* texture, ProgramState* state, BlendFunc blend) {
    if (!texture || !state)
        return;
    // Runs of quads with the same texture retain it once; returning to an earlier texture adds
    // another reference, which costs only an entry. The same goes for the state below.
    if (texture != lastQueuedTexture_) {
        keepAlive_.emplace_back(texture);
        lastQueuedTexture_ = texture;
    }
    if (state != lastQueuedState_) {
        keepAlive_.emplace_back(state);
        lastQueuedState_ = state;
    }
    items_.push_back({false, quads_.size()});
    quads_.push_back({quad, texture, state, blend});
    ++stats_.quads;
}

void Renderer::addCommand(std::function<void()> command) {
    // The command runs inside flush(), after the quads queued before it and ahead of those queued
    // later. Nothing it captures goes into keepAlive_, so whatever it points to must last until
    // then.
    items_.push_back({true, commands_.size()});
    commands_.push_back(std::move(command));
}

std::optional<Rect> Renderer::boundsOfQuadsSince(size_t first) const {
    // A position equal to the queue's length is allowed and gives a zero rectangle at the origin,
    // since no quad follows it. The bounds are in the quads' own coordinates, before any
    // projection.
    if (first > items_.size())
        return std::nullopt;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (size_t i = first; i < items_.size(); ++i) {
        // A command may draw anywhere or change the projection, so no bounds can be given once one
        // is in the range.
        if (items_[i].isCommand)
            return std::nullopt;
        const Quad& q = quads_[items_[i].index].quad;
        for (const Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            if (!any) {
                minX = maxX = v->x, minY = maxY = v->y;
                any = true;
            }
            minX = std::min(minX, v->x), maxX = std::max(maxX, v->x);
            minY = std::min(minY, v->y), maxY = std::max(maxY, v->y);
        }
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void Renderer::dropQueuedSince(size_t first) {
    if (first >= items_.size())
        return;
    size_t quads = quads_.size(), commands = commands_.size();
    for (size_t i = first; i < items_.size(); ++i) {
        size_t& count = items_[i].isCommand ? commands : quads;
        // The lowest index held by a dropped item is the new length of its array: if the first
        // dropped quad is number 5, quads_ keeps 0 to 4. keepAlive_ is not cut, because addQuad()
        // relies on the last queued texture and state still being retained.
        count = std::min(count, items_[i].index);
    }
    stats_.quads -= static_cast<unsigned>(quads_.size() - quads);
    fullResolution_.dropFrom(first);
    items_.resize(first);
    quads_.resize(quads);
    commands_.resize(commands);
}

void Renderer::setProjection(const Mat4& projection) {
    // queuedProjection_ follows the queueing side at once, while projection_ changes only when
    // flush() reaches the command. Quads queued earlier are thus still drawn with the previous
    // projection.
    queuedProjection_ = projection;
    addCommand([this, projection] {
        projection_ = projection;
        projectionChanged_ = true;
    });
}

void Renderer::invalidateState() {
    // Clearing what is remembered makes the next batch apply its state, bind its texture and set
    // its blending again. GL never hands out 0 as a texture name, so it can stand for none.
    appliedState_ = nullptr;
    boundTexture_ = 0;
    appliedBlend_.reset();
}

// --- 2. Batching -------------------------------------------------------------------------

void Renderer::flush() {
    if (flushing_)
        return;  // a command that queues more draws it on the next flush
    flushing_ = true;
    // Commands may queue further work; take the queue as it is now.
    std::vector<Item> items;
    std::vector<QuadItem> quads;
    std::vector<std::function<void()>> commands;
    std::vector<RefPtr<Ref>> keepAlive;
    items.swap(items_);
    quads.swap(quads_);
    commands.swap(commands_);
    keepAlive.swap(keepAlive_);
    // The references have moved to the local list, so the next addQuad() must retain its texture
    // and state again even if they are the same as before.
    lastQueuedTexture_ = nullptr;
    lastQueuedState_ = nullptr;
    fullResolution_.queueDrawn();

    // Textures made or changed since the last flush rebind unit 0 behind our back.
    invalidateState();
    // Looked up on each flush because addProgram() can replace the program stored under this key.
    spriteProgram_ = ProgramCache::getInstance().getProgram(ProgramCache::kSpriteProgram);
    bindBuffers();
    for (const Item& item : items) {
        if (item.isCommand) {
            // Quads gathered so far come before the command and must reach the surface first.
            // Afterwards the buffers and vertex layout are bound again in case the command changed
            // them; appliedState_ and boundTexture_ are kept, so a command that changes the
            // program or texture unit 0 has to call invalidateState().
            drawBatch();
            commands[item.index]();
            bindBuffers();
            appliedBlend_.reset();  // commands may change blending
            continue;
        }
        const QuadItem& q = quads[item.index];
        // Quads off the surface or of no size are left out, so the ones around them
        // may share a draw call.
        DeviceBox box = deviceBoxOf(q.quad, projection_);
        ShaderProgram* program = q.state->getProgram();
        // The box tells where the quad lands only if the program places vertices by the
        // projection. With other programs the quad is kept, whatever its box says.
        if (program && program->placesByProjection() && (box.isOffSurface() || box.isEmpty())) {
            ++stats_.quadsOffSurface;
            continue;
        }
        batchQuad(q,
                  coveredPixels(q.quad, box, projection_, framebuffers_.current().viewport.size));
    }
    drawBatch();
    if (appliedBlend_ == BlendFunc::DISABLE)
        glEnable(GL_BLEND);  // whatever draws next outside the queue expects blending on
    appliedBlend_.reset();
    flushing_ = false;
}

void Renderer::batchQuad(const QuadItem& q, double pixels) {
    stats_.pixelsFilled += pixels;
    bool sameBatch = !batch_.empty() && q.texture == batchTexture_ && q.state == batchState_ &&
                     q.blend == batchBlend_ && batch_.size() / 4 < kMaxQuadsPerDraw;
    // The old batch has to be drawn before the fields below are overwritten, since drawBatch()
    // reads its texture, state and blending from them. They may be stale while batch_ is empty,
    // which is why that is tested first.
    if (!sameBatch)
        drawBatch();
    batchTexture_ = q.texture;
    batchState_ = q.state;
    batchBlend_ = q.blend;
    // One tinted or translucent quad marks the whole batch until drawBatch() clears the flags.
    batchTinted_ = batchTinted_ || isTinted(q.quad);
    batchTranslucent_ = batchTranslucent_ || isTranslucent(q.quad);
    // This corner order is what the index pattern in bindBuffers() expects.
    batch_.insert(batch_.end(), {q.quad.bl, q.quad.br, q.quad.tl, q.quad.tr});
}

void Renderer::bindBuffers() {
    if (!vertexBuffer_) {
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
        // The indices are the same for every batch, so they are uploaded once for the largest one.
        // Quad 0 uses 0 1 2, 2 1 3 and quad 1 uses 4 5 6, 6 5 7; the last quad starts at 65532 and
        // ends at 65535, the largest 16-bit index.
        std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
        for (size_t i = 0; i < kMaxQuadsPerDraw; ++i) {
            auto base = static_cast<GLushort>(i * 4);
            GLushort quad[6] = {base,
                                static_cast<GLushort>(base + 1),
                                static_cast<GLushort>(base + 2),
                                static_cast<GLushort>(base + 2),
                                static_cast<GLushort>(base + 1),
                                static_cast<GLushort>(base + 3)};
            std::copy(quad, quad + 6, indices.begin() + static_cast<ptrdiff_t>(i * 6));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                     GL_STATIC_DRAW);
    }
    // The attribute pointers below refer to whichever array buffer is bound when they are set, so
    // this bind has to come before them.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(ShaderProgram::kAttributePosition);
    glEnableVertexAttribArray(ShaderProgram::kAttributeColor);
    glEnableVertexAttribArray(ShaderProgram::kAttributeTexCoord);
    glVertexAttribPointer(ShaderProgram::kAttributePosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    // GL_TRUE maps the colour bytes 0..255 to 0..1 for the shader.
    glVertexAttribPointer(ShaderProgram::kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(ShaderProgram::kAttributeTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // Mirrored quads have their corners in the opposite winding and would vanish with culling on.
    glDisable(GL_CULL_FACE);
}

void Renderer::drawBatch() {
    if (batch_.empty())
        return;
    bool sprite = batchState_->getProgram() == spriteProgram_;
    // With premultiplied blending, a source alpha of 1 leaves nothing of the target, so drawing
    // without blending gives the same picture. This is assumed only for the sprite program, as
    // another shader may output its own alpha.
    bool opaque = sprite && batchBlend_ == BlendFunc::ALPHA_PREMULTIPLIED && !batchTranslucent_ &&
                  batchTexture_->isOpaque();
    applyBlend(opaque ? BlendFunc::DISABLE : batchBlend_);
    ProgramState* state = programStateForBatch();
    stats_.unblendedDrawCalls += opaque ? 1 : 0;
    stats_.untintedDrawCalls += state == untintedState_.get() ? 1 : 0;
    // Uniform changes need no check here: ProgramState flushes before changing a value, and the
    // next flush starts with appliedState_ cleared.
    if (state != appliedState_ || projectionChanged_) {
        state->apply(projection_);
        appliedState_ = state;
        projectionChanged_ = false;
    }
    if (batchTexture_->getName() != boundTexture_) {
        // Applying a state may have left another texture unit active, as its own textures use
        // units from 1 up.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batchTexture_->getName());
        boundTexture_ = batchTexture_->getName();
        ++stats_.textureBinds;
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)),
                 batch_.data(), GL_STREAM_DRAW);
    // Every 4 vertices take 6 indices, so 3 quads are 12 vertices and 18 indices. The null pointer
    // is offset 0 in the bound index buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch_.size() / 4 * 6), GL_UNSIGNED_SHORT,
                   nullptr);
    ++stats_.drawCalls;
    batch_.clear();
    batchTinted_ = false;
    batchTranslucent_ = false;
}

void Renderer::applyBlend(BlendFunc blend) {
    if (appliedBlend_ == blend)
        return;
    if (blend == BlendFunc::DISABLE) {
        glDisable(GL_BLEND);  // (ONE, ZERO) replaces: the same without reading the target
    } else {
        // With no blending remembered, GL may have it on or off, so it is switched on as well as
        // after DISABLE.
        if (!appliedBlend_ || appliedBlend_ == BlendFunc::DISABLE)
            glEnable(GL_BLEND);
        glBlendFunc(blend.src, blend.dst);
    }
    appliedBlend_ = blend;
}

ProgramState* Renderer::programStateForBatch() {
    // The untinted program leaves out the colour multiply, so it can replace the sprite program
    // only when all colours in the batch are 255. Other programs keep the state they were queued
    // with.
    if (batchTinted_ || batchState_->getProgram() != spriteProgram_)
        return batchState_;
    if (!untintedState_) {
        ShaderProgram* untinted =
            ProgramCache::getInstance().getProgram(ProgramCache::kUntintedSpriteProgram);
        if (!untinted)
            return batchState_;
        // Kept for later batches, so the cache and state lookups are not repeated.
        untintedState_ = ProgramState::forProgram(untinted);
    }
    return untintedState_.get();
}

// --- 3. Frame set-up --------------------------------------------------------------------

void Renderer::beginFrame(int framebufferWidth, int framebufferHeight, const Rect& viewport,
                          const Size& designSize, unsigned framebuffer) {
    viewport_ = viewport;
    fullResolution_.beginFrame();
    Mat4 projection = Mat4::orthographic(0, designSize.width, 0, designSize.height);
    // Framebuffer pixels per design unit: a viewport 1920 wide over a design width of 960 gives 2.
    // A design width of 0 falls back to 1 instead of dividing by zero.
    float pixelsPerPoint = designSize.width > 0 ? viewport.size.width / designSize.width : 1;
    addCommand([this, framebufferWidth, framebufferHeight, viewport, pixelsPerPoint, framebuffer] {
        DrawSurface window{framebuffer, viewport, pixelsPerPoint};
        window.stencilUndefined = true;
        framebuffers_.reset(window);
        FramebufferStack::applyStencilTest(window);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // glClear respects the scissor but ignores the viewport. With the scissor off, the whole
        // framebuffer turns black, including any bars around the viewport that is set last.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, framebufferWidth, framebufferHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Framebuffer::setViewport(viewport);
    });
    // Queued after the set-up command, so quads left over from before this call are drawn with
    // their old projection and surface.
    setProjection(projection);
}

// --- 4. Full resolution -----------------------------------------------------------------

void Renderer::insertCommand(size_t position, std::function<void()> command) {
    // A position past the end appends. Only items_ shifts; the command itself goes to the end of
    // commands_, so the indices held by other items stay valid, while positions after the inserted
    // one move up by one.
    position = std::min(position, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position),
                  Item{true, commands_.size()});
    commands_.push_back(std::move(command));
}

void Renderer::drawQuadNow(const Quad& quad, Texture* texture, ProgramState* state, BlendFunc blend,
                           const Mat4& projection) {
    if (!texture || !state)
        return;
    // Quads already batched belong beneath this one and need the old projection, so they are drawn
    // before it changes.
    drawBatch();
    Mat4 queued = projection_;
    projection_ = projection;
    projectionChanged_ = true;
    spriteProgram_ = ProgramCache::getInstance().getProgram(ProgramCache::kSpriteProgram);
    bindBuffers();
    batchQuad({quad, texture, state, blend},
              coveredPixels(quad, deviceBoxOf(quad, projection_), projection_,
                            framebuffers_.current().viewport.size));
    // Drawing before returning means the texture and state need no entry in keepAlive_. The
    // projection is then put back and marked as changed, so the next batch applies it again even
    // with the same state.
    drawBatch();
    projection_ = queued;
    projectionChanged_ = true;
}

}  // namespace engine
