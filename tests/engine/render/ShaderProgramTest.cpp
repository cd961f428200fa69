/*
 * Exercises shader programs from compilation to pixels: error logging, the program cache,
 * uniforms, blend functions, batching and the lifetime of program state. Uniform values live in a
 * state looked up by program, so sprites given the same program share them. Most drawing tests
 * visit sprites by hand into a small canvas and read its pixels back, while others put sprites in
 * the fixture's scene and run a frame. Visiting a sprite queues its quad for later drawing, so
 * several tests change or drop things between visit and draw to check that the queued quad is
 * unaffected.
 */
#include <gtest/gtest.h>

#include "engine/render/GLError.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/internal/GL.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Pixels.h"

using namespace engine;

namespace {

// Two pictures mixed by a uniform, tinted by another: the unit-0 texture's red
// channel, the second texture's green, a vec4 for blue, an int switch for alpha.
const char* kMixFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D s_second;
uniform float f_scale;
uniform vec2 v_offset;
uniform vec4 v_tint;
uniform int i_opaque;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    vec4 first = texture2D(u_texture, v_texCoord);
    vec4 second = texture2D(s_second, v_texCoord);
    float alpha = i_opaque != 0 ? 1.0 : 0.5;
    gl_FragColor = vec4(first.r * f_scale + v_offset.x, second.g + v_offset.y, v_tint.b, 1.0) * alpha;
}
)";

// Paints the sprite's texture in a flat colour from a uniform.
const char* kFlatFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform vec4 v_colour;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = v_colour * texture2D(u_texture, v_texCoord).a;
}
)";

}  // namespace

class ShaderProgramTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        director()->setDrawsEveryFrame(true);  // what a frame of the window costs
        white_ = dataDir() + "white.png";
        ASSERT_TRUE(testsupport::writePicture(white_, 10, 10, {255, 255, 255, 255}));
        // The three colour channels differ, so a pixel shows which channel or which texture a
        // shader really read.
        ASSERT_TRUE(testsupport::writePicture(dataDir() + "grey.png", 10, 10, {100, 200, 50, 255}));
        ASSERT_TRUE(testsupport::writePicture(dataDir() + "half.png", 10, 10, {0, 0, 255, 128}));
        scene_ = Scene::create();
        director()->runWithScene(scene_);
        frame();
    }
    Renderer* renderer() const { return director()->getRenderer(); }
    Sprite* spriteAt(const std::string& picture, float x, float y) {
        Sprite* sprite = Sprite::create(dataDir() + picture);
        // With the anchor in the corner, a 10 x 10 picture at (x, y) covers x to x + 10, and (x +
        // 5, y + 5) is its middle, where the tests sample. The sprite is not added to any scene;
        // the caller does that or visits it by hand.
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(x, y);
        return sprite;
    }
    // Draws `sprites` into a new 40 x 10 canvas and flushes.
    RenderTarget* paint(std::initializer_list<Sprite*> sprites, Color4F background = {0, 0, 0, 0}) {
        // Sprites are queued in the order given, over a canvas cleared to the background. The
        // flush means that the quads are drawn by the time the canvas is returned, so callers can
        // change uniforms or sprites afterwards.
        RenderTarget* canvas = RenderTarget::create(40, 10);
        canvas->beginWithClear(background.r, background.g, background.b, background.a);
        for (Sprite* sprite : sprites)
            sprite->visit(renderer());
        canvas->end();
        renderer()->flush();
        return canvas;
    }
    Scene* scene_ = nullptr;
    std::string white_;
};

TEST_F(ShaderProgramTest, CompileAndLinkErrorsLogTheKeyAndTheDriversInfoLog) {
    testsupport::LogCapture logs;
    EXPECT_EQ(ShaderProgram::createWithFragment("void main() { this is not glsl }", "test.broken"),
              nullptr);
    ASSERT_EQ(logs.count("test.broken"), 1);
    const std::string& line = logs.lines().back();
    EXPECT_NE(line.find("fragment shader does not compile"), std::string::npos) << line;
    // The label "compile: " is 9 characters long, so this asks for at least two more after it,
    // which come from the driver's info log.
    EXPECT_GT(line.size(), line.find("compile: ") + 10) << "no info log in: " << line;

    // Empties the captured lines, so the checks on the last line below concern the second program.
    logs.clear();
    // Reads a varying the vertex shader never writes: compiles, does not link.
    const char* unlinked = R"(
precision mediump float;
varying vec3 v_neverWritten;
void main() { gl_FragColor = vec4(v_neverWritten, 1.0); }
)";
    // Varyings are matched between the two shaders at link time, so the fragment shader passes on
    // its own and the failure comes one step later, with its own message. As with a compile error,
    // the result is null.
    EXPECT_EQ(ShaderProgram::createWithFragment(unlinked, "test.unlinked"), nullptr);
    ASSERT_EQ(logs.count("test.unlinked"), 1);
    EXPECT_NE(logs.lines().back().find("does not link"), std::string::npos);
}

TEST_F(ShaderProgramTest, GLErrorsAreLoggedWithFileOperationAndLine) {
    testsupport::LogCapture logs;
    // With no error pending the check returns 0 and logs nothing, which also shows that the set-up
    // left no error behind for the next check to pick up.
    EXPECT_EQ(checkGLError("Here.cpp", "nothing", 1), 0u);
    EXPECT_TRUE(logs.lines().empty());
    glEnable(0x1234);  // not a capability: GL_INVALID_ENUM
    EXPECT_EQ(checkGLError("Here.cpp", "loadShader", 42), 0x0500u);
    ASSERT_EQ(logs.lines().size(), 1u);
    // rfind with position 0 looks for the text at the very start of the line, so this is a prefix
    // test and more text may follow.
    EXPECT_EQ(logs.lines()[0].rfind("OpenGL error 0x0500 in Here.cpp loadShader 42", 0), 0u);
}

TEST_F(ShaderProgramTest, ProgramCacheReplacesUnderAnExistingKey) {
    ProgramCache& cache = ProgramCache::getInstance();
    ShaderProgram* first = ShaderProgram::createWithFragment(kFlatFragment, "test.flat");
    ShaderProgram* second = ShaderProgram::createWithFragment(kFlatFragment, "test.flat");
    // Without this, two null programs would let the comparisons below pass by matching null with
    // null.
    ASSERT_TRUE(first && second);
    cache.addProgram(first, "test.flat");
    EXPECT_EQ(cache.getProgram("test.flat"), first);
    cache.addProgram(second, "test.flat");
    EXPECT_EQ(cache.getProgram("test.flat"), second);
    // The cache is reached through a shared instance, so the test takes its key out again, and a
    // lookup of a key with no entry gives null.
    cache.removeProgram("test.flat");
    EXPECT_EQ(cache.getProgram("test.flat"), nullptr);
}

TEST_F(ShaderProgramTest, CustomFragmentShaderWithTwoTexturesAndUniforms) {
    ShaderProgram* program = ShaderProgram::createWithFragment(kMixFragment, "test.mix");
    ASSERT_NE(program, nullptr);
    // The values are set on the program's state, not on a sprite; the sprite picks them up once it
    // is given the program.
    ProgramState* state = ProgramState::forProgram(program);
    state->setUniformTexture(
        "s_second", Director::getInstance()->getTextureCache()->addImage(dataDir() + "grey.png"));
    state->setUniformFloat("f_scale", 0.5f);
    state->setUniformVec2("v_offset", {0.25f, 0.0f});
    state->setUniformVec4("v_tint", 0, 0, 0.6f, 0);
    state->setUniformInt("i_opaque", 1);

    Sprite* sprite = spriteAt("white.png", 0, 0);
    // The sprite's own picture feeds u_texture, while the grey one set on the state feeds
    // s_second, so one quad reads two textures.
    sprite->setProgram(program);
    // first.r = 1 -> 0.5 + 0.25; second.g = 200/255; blue from the tint.
    testsupport::expectNear(paint({sprite})->readPixel(5, 5), {191, 200, 153, 255}, 2);

    state->setUniformInt("i_opaque", 0);  // every sprite of the program sees the change
    Sprite* other = spriteAt("white.png", 20, 0);
    other->setProgram(program);
    RenderTarget* canvas = paint({sprite, other});
    // The switch now gives alpha 0.5, which multiplies the whole colour: 191, 200, 153 and 255
    // become about 96, 100, 77 and 128. The second sprite shows the same without having had a
    // uniform set for it.
    testsupport::expectNear(canvas->readPixel(5, 5), {96, 100, 77, 128}, 2);
    testsupport::expectNear(canvas->readPixel(25, 5), {96, 100, 77, 128}, 2);
}

TEST_F(ShaderProgramTest, ReplacingAndErasingBlendFunctions) {
    // (ONE, ZERO): the dab's colour and alpha replace the canvas pixel, transparency included.
    Sprite* paintDab = spriteAt("half.png", 0, 0);
    paintDab->setBlendFunc({BlendFunc::ONE, BlendFunc::ZERO});
    // The picture's blue of 255 at alpha 128 is stored premultiplied as 128. None of the red
    // background may remain.
    testsupport::expectNear(paint({paintDab}, {1, 0, 0, 1})->readPixel(5, 5), {0, 0, 128, 128}, 1);

    // (ZERO, ONE_MINUS_SRC_ALPHA): the canvas pixel is scaled by one minus the dab's alpha.
    Sprite* eraseDab = spriteAt("half.png", 0, 0);
    eraseDab->setBlendFunc({BlendFunc::ZERO, BlendFunc::ONE_MINUS_SRC_ALPHA});
    Sprite* fullEraser = spriteAt("white.png", 20, 0);
    fullEraser->setBlendFunc({BlendFunc::ZERO, BlendFunc::ONE_MINUS_SRC_ALPHA});
    RenderTarget* canvas = paint({eraseDab, fullEraser}, {1, 0, 0, 1});
    // 1 - 128/255 of the opaque red is left, 127 in both red and alpha. The opaque white dab
    // leaves 1 - 1 = 0 of the canvas, and x 15 lies between the two dabs, so it keeps its value.
    testsupport::expectNear(canvas->readPixel(5, 5), {127, 0, 0, 127}, 1);
    EXPECT_EQ(canvas->readPixel(25, 5), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(canvas->readPixel(15, 5), (Color4B{255, 0, 0, 255}));
}

// Six sprites alike in texture, program and blending form one batch. Changing three of them in the
// middle splits it, and the last sprite cannot rejoin the first two because the drawing order has
// to be kept.
TEST_F(ShaderProgramTest, BatchesBreakOnProgramAndBlendButNotOnTheirAbsence) {
    ShaderProgram* flat = ShaderProgram::createWithFragment(kFlatFragment, "test.flat");
    ProgramState::forProgram(flat)->setUniformVec4("v_colour", 0, 1, 0, 1);
    scene_->addChild(ColorLayer::create({0, 0, 0, 255}));
    std::vector<Sprite*> row;
    for (int i = 0; i < 6; ++i) {
        row.push_back(spriteAt("white.png", 20.f * i, 100));
        scene_->addChild(row.back());
    }
    frame();
    EXPECT_EQ(director()->getFrameStats().drawCalls, 2u);  // the layer, then one batch

    row[2]->setProgram(flat);
    row[3]->setProgram(flat);
    row[4]->setBlendFunc(BlendFunc::ADDITIVE);
    frame();
    // layer | 0 1 | 2 3 (program) | 4 (blend) | 5
    EXPECT_EQ(director()->getFrameStats().drawCalls, 5u);
    EXPECT_EQ(pixelAt(5, 105), (Color4B{255, 255, 255, 255}));
    // Sprite 2 covers x 40 to 50 and sprite 3 covers 60 to 70. Both show the uniform's green, as
    // the white picture's alpha is 1.
    EXPECT_EQ(pixelAt(45, 105), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(65, 105), (Color4B{0, 255, 0, 255}));
}

TEST_F(ShaderProgramTest, QuadsQueuedBeforeAUniformChangeKeepTheirValue) {
    ShaderProgram* flat = ShaderProgram::createWithFragment(kFlatFragment, "test.flat");
    ProgramState* state = ProgramState::forProgram(flat);
    Sprite* left = spriteAt("white.png", 0, 0);
    Sprite* right = spriteAt("white.png", 20, 0);
    // On a sprite with no children this comes to the same as setting its program directly.
    setProgramOnTree(left, flat);
    right->setProgram(flat);

    RenderTarget* canvas = RenderTarget::create(40, 10);
    canvas->begin();
    state->setUniformVec4("v_colour", 1, 0, 0, 1);
    left->visit(renderer());
    // The left quad may still be queued and matches the right one in texture, program and
    // blending. If the uniform were read just once, when a joint batch is drawn, both squares
    // would come out blue.
    state->setUniformVec4("v_colour", 0, 0, 1, 1);
    right->visit(renderer());
    canvas->end();
    EXPECT_EQ(canvas->readPixel(5, 5), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(canvas->readPixel(25, 5), (Color4B{0, 0, 255, 255}));
}

// The plain node in the middle has no picture of its own, yet the walk must go through it to reach
// the sprite below. A null program puts sprites back on the standard sprite program instead of
// leaving them without one.
TEST_F(ShaderProgramTest, SetProgramOnTreeReachesEveryDescendantSprite) {
    ShaderProgram* flat = ShaderProgram::createWithFragment(kFlatFragment, "test.flat");
    Sprite* root = spriteAt("white.png", 0, 0);
    Node* plain = Node::create();
    Sprite* grandchild = spriteAt("white.png", 0, 0);
    root->addChild(plain);
    plain->addChild(grandchild);
    setProgramOnTree(root, flat);
    EXPECT_EQ(root->getProgram(), flat);
    EXPECT_EQ(grandchild->getProgram(), flat);
    setProgramOnTree(root, nullptr);
    EXPECT_EQ(grandchild->getProgram(),
              ProgramCache::getInstance().getProgram(ProgramCache::kSpriteProgram));
}

TEST_F(ShaderProgramTest, TexturesMadeBetweenFramesDoNotStealTheNextDraw) {
    scene_->addChild(spriteAt("grey.png", 0, 0));
    frame();
    EXPECT_EQ(pixelAt(5, 5), (Color4B{100, 200, 50, 255}));
    // Uploading another picture binds it; the next frame must still draw its own texture.
    Director::getInstance()->getTextureCache()->addImage(dataDir() + "half.png");
    // The grey picture's channels tell it apart from the one just uploaded, which would show no
    // red or green.
    EXPECT_EQ(pixelAt(5, 5), (Color4B{100, 200, 50, 255}));
}

TEST_F(ShaderProgramTest, AForgottenStateLivesOnWhileSpritesDrawWithIt) {
    ShaderProgram* flat = ShaderProgram::createWithFragment(kFlatFragment, "test.flat");
    ProgramState* state = ProgramState::forProgram(flat);
    state->setUniformVec4("v_colour", 0, 0, 1, 1);
    auto* sprite = new Sprite();  // not autoreleased: the last release frees it at once
    sprite->initWithFile(white_);
    sprite->setAnchorPoint({0, 0});
    sprite->setProgram(flat);

    RenderTarget* canvas = RenderTarget::create(40, 10);
    canvas->begin();
    sprite->visit(renderer());
    ProgramState::forget(flat);  // draws the queued quad first
    // Forgetting ends the link from program to state, not the sprite's own hold on the state, so
    // the same object is still there with its blue uniform.
    EXPECT_EQ(sprite->getProgramState(), state);
    // Moves the sprite to draw it a second time, now with a state that has been forgotten. The
    // first quad, at x 0, was drawn before the move.
    sprite->setPosition(20, 0);
    sprite->visit(renderer());
    sprite->release();  // the queue keeps the state of its quad until it is drawn
    canvas->end();
    // Both squares are blue: the left one was queued before the state was forgotten, the right one
    // after it and drawn when its sprite was already gone.
    EXPECT_EQ(canvas->readPixel(5, 5), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(canvas->readPixel(25, 5), (Color4B{0, 0, 255, 255}));
}
