#include "brush/Scribble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/ProgramCache.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/game/brush/PicturePixels.h"
#include "tests/support/LogCapture.h"
#include "tests/support/game/GameFixture.h"

using namespace engine;
using testsupport::countMismatches;
using testsupport::makeTexture;
using testsupport::pixelsOf;

namespace {

constexpr Color4B kClear{0, 0, 0, 0};
constexpr Color4B kBlue{0, 0, 255, 255};

// A square brush picture: opaque white inside, a transparent frame `frame` pixels wide.
Texture* squareBrush(int size, int frame = 0) {
    return makeTexture(size, size, [=](int x, int y) {
        bool inside = x >= frame && y >= frame && x < size - frame && y < size - frame;
        return inside ? Color4B{255, 255, 255, 255} : kClear;
    });
}

// Every pixel different: red from the column, green from the row (from the top).
Color4B pattern(int x, int y) {
    return {static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 3), 100, 255};
}

// Alpha by column: 0 left of 10, 128 up to 19, 255 from 20; red.
Color4B steps(int x, int /*y*/) {
    uint8_t alpha = x < 10 ? 0 : x < 20 ? 128 : 255;
    return {255, 0, 0, alpha};
}

}  // namespace

class ScribbleTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        scene_ = Scene::create();
        director()->runWithScene(scene_);
        frame();
    }
    void TearDown() override {
        delete scribble_;
        scribble_ = nullptr;
        GameFixture::TearDown();
    }
    // A scribble set up as the coating view does, with `brush` as brush picture.
    Scribble* makeScribble(Texture* brush) {
        scribble_ = new Scribble(Sprite::createWithTexture(brush));
        scribble_->setBrushShader();
        scribble_->setBrushType(Scribble::Paint);
        return scribble_;
    }
    // A target sprite of `texture` and a canvas of its size centred at `centre` in the
    // scene, placed so that the picture and the canvas coincide; the target becomes held.
    RenderTarget* targetAndCanvas(Texture* texture, Vec2 centre) {
        Size size = texture->getContentSize();
        target_ = Sprite::createWithTexture(texture);
        target_->setPosition(size.width / 2, size.height / 2);
        RenderTarget* canvas =
            RenderTarget::create(texture->getPixelsWide(), texture->getPixelsHigh());
        canvas->setPosition(centre);
        scene_->addChild(canvas);
        origin_ = centre - Vec2(size.width / 2, size.height / 2);
        scribble_->setTarget(target_);
        return canvas;
    }
    // The world point of canvas point (x, y).
    Vec2 world(float x, float y) const { return origin_ + Vec2(x, y); }

    Scene* scene_ = nullptr;
    Scribble* scribble_ = nullptr;
    Sprite* target_ = nullptr;
    Vec2 origin_;
};

TEST_F(ScribbleTest, StrokeUncoversTheTargetUnderTheBrushAndNothingElse) {
    makeScribble(squareBrush(12));  // a step of 3
    RenderTarget* canvas = targetAndCanvas(makeTexture(100, 80, pattern), {200, 300});
    scribble_->paint(target_, canvas, world(20.25f, 30.25f), world(70.25f, 30.25f));

    // Dabs at x = 20.25, 23.25 ... 68.25, each 12 wide: x 14.25..74.25, y 24.25..36.25
    // (rows from the top: 80 - 36.25 .. 80 - 24.25).
    std::string first;
    int wrong = countMismatches(
        pixelsOf(canvas),
        [](int x, int y) {
            bool painted = x >= 14 && x <= 73 && y >= 44 && y <= 55;
            return painted ? pattern(x, y) : kClear;
        },
        1, &first);
    EXPECT_EQ(wrong, 0) << first;
}

TEST_F(ScribbleTest, PaintReplacesAndEraseScalesByOneMinusTheDabsAlpha) {
    // A 24-point brush with a 2-pixel transparent frame, dabbed at canvas (18, 10):
    // its opaque part covers columns 8..27 and every row of the 40 x 20 canvas.
    struct Case {
        Scribble::BrushType type;
        Color4B transparentTarget, halfTarget, opaqueTarget;
    };
    const Case cases[] = {
        // The transparent target pixels are copied too (the target test is "less than").
        {Scribble::Paint, kClear, {128, 0, 0, 128}, {255, 0, 0, 255}},
        {Scribble::Erase, kBlue, {0, 0, 127, 127}, kClear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type == Scribble::Paint ? "Paint" : "Erase");
        makeScribble(squareBrush(24, 2));
        scribble_->setBrushType(c.type);
        RenderTarget* canvas = targetAndCanvas(makeTexture(40, 20, steps), {100, 100});
        canvas->clear(0, 0, 1, 1);
        scribble_->paint(target_, canvas, world(18, 10));

        std::string first;
        int wrong = countMismatches(
            pixelsOf(canvas),
            [&](int x, int) {
                if (x < 8 || x >= 28)
                    return kBlue;  // the brush's transparent frame and beyond: untouched
                return x < 10 ? c.transparentTarget : x < 20 ? c.halfTarget : c.opaqueTarget;
            },
            1, &first);
        EXPECT_EQ(wrong, 0) << first;
        canvas->removeFromParent();
        delete scribble_;
        scribble_ = nullptr;
    }
}

TEST_F(ScribbleTest, InterpolationStepsFromTheStartAndNeverReachesTheEnd) {
    makeScribble(squareBrush(12));
    struct Case {
        Vec2 from, to;
        float step;
        std::vector<float> distances;  // of the points from `from`
    };
    const Case cases[] = {
        {{5, 5}, {5, 5}, 3, {}},
        {{5, 5}, {5.9f, 5}, 3, {}},               // shorter than one point
        {{0, 0}, {10.5f, 0}, 5, {0, 5}},          // the end is never a dab
        {{10, 10}, {10, 20}, 5, {0, 5}},          // not 10: the end point is excluded
        {{0, 0}, {6, 8}, 2.5f, {0, 2, 4, 6, 8}},  // whole part of i + step
        {{0, 0}, {-3, 0}, 0, {0, 1, 2}},          // a step below 1 advances by 1
        {{1, 1}, {1 - 30, 1 - 40}, 15, {0, 15, 30, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "to (" << c.to.x << ", " << c.to.y << ") step " << c.step);
        std::vector<Vec2> points = scribble_->interpolate(c.from, c.to, c.step);
        ASSERT_EQ(points.size(), c.distances.size());
        Vec2 direction = (c.to - c.from) / c.from.distance(c.to);
        for (size_t i = 0; i < points.size(); ++i) {
            Vec2 expected = c.from + direction * c.distances[i];
            EXPECT_NEAR(points[i].x, expected.x, 1e-4f);
            EXPECT_NEAR(points[i].y, expected.y, 1e-4f);
        }
    }
}

TEST_F(ScribbleTest, SegmentStepIsAQuarterOfTheScaledBrushWidth) {
    struct Case {
        int width;
        float scale, step;
    };
    const Case cases[] = {{60, 1, 15}, {60, 0.5f, 7}, {64, 1, 16}, {12, 1, 3}, {12, 0.3f, 1}};
    for (const Case& c : cases) {
        makeScribble(squareBrush(c.width));
        scribble_->getBrush()->setScale(c.scale);
        EXPECT_EQ(scribble_->getStep(), c.step) << c.width << " at " << c.scale;
        delete scribble_;
        scribble_ = nullptr;
    }
}

TEST_F(ScribbleTest, EmptySegmentsPaintNothing) {
    makeScribble(squareBrush(12));
    RenderTarget* canvas = targetAndCanvas(makeTexture(100, 80, pattern), {200, 300});
    scribble_->paint(target_, canvas, world(50, 40), world(50, 40));
    scribble_->paint(target_, canvas, world(50, 40), world(50.5f, 40.5f));
    scribble_->paint(target_, canvas, std::vector<Vec2>{});
    EXPECT_EQ(countMismatches(
                  pixelsOf(canvas), [](int, int) { return kClear; }, 0),
              0);
}

TEST_F(ScribbleTest, WithoutATargetPictureNothingIsPainted) {
    makeScribble(squareBrush(12));
    RefPtr<RenderTarget> canvas = RenderTarget::create(20, 20);
    canvas->clear(0, 0, 1, 1);
    scribble_->paint(nullptr, canvas.get(), Vec2(10, 10));  // no target held yet
    Sprite* empty = Sprite::create();                       // no picture, size zero
    scribble_->setTarget(empty);
    scribble_->paint(empty, canvas.get(), Vec2(10, 10));
    EXPECT_EQ(countMismatches(
                  pixelsOf(canvas.get()), [](int, int) { return kBlue; }, 0),
              0);
}

TEST_F(ScribbleTest, ATargetSharingTheHeldTexturesKeepsTheHeldTargetInUse) {
    makeScribble(squareBrush(12));
    Texture* picture = makeTexture(100, 80, pattern);
    RenderTarget* canvas = targetAndCanvas(picture, {200, 300});
    Sprite* held = target_;
    Sprite* twin = Sprite::createWithTexture(picture);
    twin->setPosition(0, 0);  // would shift every dab by half the picture if it were used
    scribble_->setTarget(twin);
    EXPECT_EQ(scribble_->getTarget(), held);
    scribble_->paint(twin, canvas, world(50, 40));
    // Rows from the top 34..45, columns 44..55: the picture where it lies under the dab.
    EXPECT_EQ(canvas->readPixel(50, 40), pattern(50, 39));
    EXPECT_EQ(canvas->readPixel(44, 34), pattern(44, 45));

    Sprite* other = Sprite::createWithTexture(makeTexture(100, 80, steps));
    other->setPosition(50, 40);
    scribble_->setTarget(other);
    EXPECT_EQ(scribble_->getTarget(), other);
    scribble_->paint(other, canvas, world(50, 40));
    EXPECT_EQ(canvas->readPixel(50, 40), (Color4B{255, 0, 0, 255}));
}

TEST_F(ScribbleTest, BrushTypeSetsTheBlendAndOtherValuesKeepIt) {
    makeScribble(squareBrush(12));
    Sprite* brush = scribble_->getBrush();
    struct Case {
        int type;
        BlendFunc blend;
    };
    const Case cases[] = {
        {Scribble::Erase, {BlendFunc::ZERO, BlendFunc::ONE_MINUS_SRC_ALPHA}},
        {2, {BlendFunc::ZERO, BlendFunc::ONE_MINUS_SRC_ALPHA}},  // stored, blend kept
        {Scribble::Paint, {BlendFunc::ONE, BlendFunc::ZERO}},
        {-1, {BlendFunc::ONE, BlendFunc::ZERO}},
    };
    for (const Case& c : cases) {
        scribble_->setBrushType(static_cast<Scribble::BrushType>(c.type));
        EXPECT_EQ(scribble_->getBrushType(), c.type);
        EXPECT_EQ(brush->getBlendFunc(), c.blend) << c.type;
    }
}

TEST_F(ScribbleTest, AlphaThresholdsOutsideZeroToOneAreReportedAndStillApplied) {
    makeScribble(squareBrush(12));
    RenderTarget* canvas = targetAndCanvas(makeTexture(100, 80, pattern), {200, 300});
    testsupport::LogCapture logs;
    scribble_->setBrushAlphaTestValue(1.5f);  // every brush pixel is at or below it
    scribble_->setTargetAlphaTestValue(-0.5f);
    EXPECT_EQ(logs.count("Apha value must in [0.0,1.0]"), 2);
    scribble_->paint(target_, canvas, world(50, 40));
    EXPECT_EQ(canvas->readPixel(50, 40), kClear);

    logs.clear();
    scribble_->setBrushAlphaTestValue(0);
    scribble_->setTargetAlphaTestValue(1);
    EXPECT_TRUE(logs.lines().empty());
    scribble_->paint(target_, canvas, world(50, 40));
    EXPECT_EQ(canvas->readPixel(50, 40), pattern(50, 39));
}

TEST_F(ScribbleTest, GradedDabsFadeTowardsTheBrushsTopLeftCorner) {
    makeScribble(squareBrush(40));
    RenderTarget* canvas = targetAndCanvas(makeTexture(100, 80,
                                                       [](int, int) {
                                                           return Color4B{255, 255, 255, 255};
                                                       }),
                                           {200, 300});
    scribble_->setTargetSolid(false);
    scribble_->paint(target_, canvas, world(50, 40));  // the dab covers x 30..70, y 20..60
    // Alpha = half the distance of the brush coordinate (from its top-left) from (0, 0).
    struct Case {
        int x, y;
        float u, v;
    };
    const Case cases[] = {{30, 59, 0.5f / 40, 0.5f / 40},
                          {69, 20, 39.5f / 40, 39.5f / 40},
                          {69, 59, 39.5f / 40, 0.5f / 40},
                          {50, 40, 20.5f / 40, 19.5f / 40}};
    for (const Case& c : cases) {
        Color4B pixel = canvas->readPixel(c.x, c.y);
        EXPECT_NEAR(pixel.a, 255 * 0.5f * std::sqrt(c.u * c.u + c.v * c.v), 1.5f)
            << c.x << ", " << c.y;
        EXPECT_EQ(pixel.r, 255);  // only the alpha is graded
    }
}

TEST_F(ScribbleTest, TheShaderIsCachedUnderItsKeyAndAFailedBuildLeavesTheBrushAlone) {
    makeScribble(squareBrush(12));
    ProgramCache& cache = ProgramCache::getInstance();
    ShaderProgram* first = scribble_->getBrush()->getProgram();
    EXPECT_EQ(cache.getProgram("kScribbleShaderName"), first);
    EXPECT_NE(first, cache.getProgram(ProgramCache::kSpriteProgram));

    scribble_->setBrushShader();  // a new program each time, replacing the cached one
    ShaderProgram* second = scribble_->getBrush()->getProgram();
    EXPECT_NE(second, first);
    EXPECT_EQ(cache.getProgram("kScribbleShaderName"), second);

    const char* source = ScribbleShader_frag;
    ScribbleShader_frag = "void main() { not a shader }";
    testsupport::LogCapture logs;
    scribble_->setBrushShader();
    ScribbleShader_frag = source;
    EXPECT_EQ(logs.count("kScribbleShaderName"), 1);
    EXPECT_EQ(scribble_->getBrush()->getProgram(), second);
    EXPECT_EQ(cache.getProgram("kScribbleShaderName"), second);
    EXPECT_EQ(scribble_->loadShader("void main() { broken }", "test.scribble.broken"), nullptr);
    EXPECT_EQ(cache.getProgram("test.scribble.broken"), nullptr);
}

TEST_F(ScribbleTest, DestructionHandsTheBrushBackToTheSpriteProgram) {
    makeScribble(squareBrush(12));
    RefPtr<Sprite> brush = scribble_->getBrush();
    RefPtr<Sprite> target = Sprite::createWithTexture(makeTexture(10, 10, pattern));
    scribble_->setTarget(target.get());
    unsigned brushRefs = brush->referenceCount(), targetRefs = target->referenceCount();
    delete scribble_;
    scribble_ = nullptr;
    EXPECT_EQ(brush->getProgram(),
              ProgramCache::getInstance().getProgram(ProgramCache::kSpriteProgram));
    EXPECT_EQ(brush->referenceCount(), brushRefs - 1);
    EXPECT_EQ(target->referenceCount(), targetRefs - 1);
}

TEST_F(ScribbleTest, SegmentsReachingFarOffTheCanvasPaintOnlyTheirPartOnIt) {
    makeScribble(squareBrush(12));  // a step of 3
    RenderTarget* canvas = targetAndCanvas(makeTexture(100, 80, pattern), {200, 300});
    // From a billion points left of the canvas to x 40.25: the dabs on the
    // canvas are those of the whole segment (multiples of 3 from its start).
    scribble_->paint(target_, canvas, world(-1e9f, 30.25f), world(40.25f, 30.25f));
    scribble_->paint(target_, canvas, world(5e8f, -7e8f), world(9e8f, 1e9f));  // misses it
    std::string first;
    int wrong = countMismatches(
        pixelsOf(canvas),
        [](int x, int y) {
            // The last dab sits at 40.25 - 1 (the end excluded) - an odd fraction of
            // the step from 1e9 + 40.25; everything left of it is covered.
            bool painted = x <= 44 && y >= 44 && y <= 55;
            return painted ? pattern(x, y) : kClear;
        },
        1, &first);
    EXPECT_LE(wrong, 3 * 12) << first;  // the last dab's right edge may fall a column or two short

    std::vector<Vec2> points = scribble_->interpolate({0, 0}, {3e9f, 4e9f}, 1);
    EXPECT_EQ(points.size(), Scribble::kMaxDabsPerSegment);
}
