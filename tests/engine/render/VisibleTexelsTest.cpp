// A picture knows the box of its texels that hold anything, and a sprite of it
// draws only that box (and a texel around it): the same pixels, fewer filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Pixels.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

namespace {

constexpr int kWidth = 64, kHeight = 48;

DecodedImage clearPicture(int width = kWidth, int height = kHeight) {
    DecodedImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    return image;
}

// Texel (5, 7) of a picture 64 wide starts at byte (7 x 64 + 5) x 4 = 1812. Nothing checks the
// range, so x and y must lie within the picture.
uint8_t* texel(DecodedImage& image, int x, int y) {
    return &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
}

// Premultiplied RGBA, top row first: a soft-edged blob in columns 20..39 and
// rows 10..29 (its alpha fades towards its edges), transparent around it.
DecodedImage borderedPicture() {
    DecodedImage image = clearPicture();
    for (int y = 10; y < 30; ++y) {
        for (int x = 20; x < 40; ++x) {
            // Distance to the nearest side of the blob, from 0 on its rim to 9 inside. Alpha is 60
            // on the rim and 220 at distance 4; from 5 on the sum passes 255 and is capped, or the
            // cast would wrap it.
            int edge = std::min({x - 20, 39 - x, y - 10, 29 - y});
            auto alpha = static_cast<uint8_t>(std::min(255, 60 + edge * 40));
            uint8_t* p = texel(image, x, y);
            // The plain colours, at most 39 x 4 = 156 and 29 x 5 = 145, stay below 255, so after
            // scaling no channel exceeds alpha, as premultiplied pixels require.
            p[0] = static_cast<uint8_t>(alpha * (x * 4) / 255);
            p[1] = static_cast<uint8_t>(alpha * (y * 5) / 255);
            p[2] = alpha / 2;
            p[3] = alpha;
        }
    }
    return image;
}

// How two read-back windows differ: in how many pixels, by how many levels at most.
struct Difference {
    int pixels = 0;
    int levels = 0;
};

Difference differenceOf(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Difference difference;
    for (size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4) {
        int most = 0;
        for (size_t c = i; c < i + 4; ++c)
            most = std::max(most, std::abs(a[c] - b[c]));
        difference.pixels += most > 0;
        difference.levels = std::max(difference.levels, most);
    }
    // 256 is more than two bytes can differ by, so windows of unequal size fail the limit on
    // levels.
    if (a.size() != b.size())
        difference.levels = 256;
    return difference;
}

// The same picture drawn from a smaller quad: its texture coordinates are
// interpolated from other corners, so a few pixels may round to the next level.
void expectTheSamePixels(const std::vector<uint8_t>& drawn, const std::vector<uint8_t>& whole) {
    Difference difference = differenceOf(drawn, whole);
    EXPECT_LE(difference.levels, 1);
    // The limit on levels alone would let the whole sprite be off by one; this one keeps it to
    // stray pixels.
    EXPECT_LE(difference.pixels, 40);
}

PixelBox boxOf(const DecodedImage& image) {
    return boxOfVisibleTexels(image.pixels.data(), image.width, image.height);
}

}  // namespace

TEST(VisibleTexels, TheBoxHoldsEveryTexelWithAByteThatIsNotZero) {
    EXPECT_TRUE(boxOf(clearPicture()).isEmpty());

    DecodedImage one = clearPicture();
    texel(one, 5, 7)[3] = 1;
    PixelBox box = boxOf(one);
    EXPECT_EQ(std::vector<int>({box.x, box.y, box.width, box.height}),
              std::vector<int>({5, 7, 1, 1}));

    // Texels at the four edges, one of them colour without alpha (it still
    // adds light under an additive blend): the box is the whole picture.
    DecodedImage edges = clearPicture();
    // Each of the four texels touches a different side: column 0, column 63, row 0 and row 47.
    // Missing one of them would shrink the box.
    texel(edges, 0, 20)[3] = 255;
    texel(edges, kWidth - 1, 3)[0] = 9;
    texel(edges, 30, 0)[3] = 40;
    texel(edges, 12, kHeight - 1)[2] = 1;
    box = boxOf(edges);
    EXPECT_EQ(std::vector<int>({box.x, box.y, box.width, box.height}),
              std::vector<int>({0, 0, kWidth, kHeight}));

    box = boxOf(borderedPicture());
    EXPECT_EQ(std::vector<int>({box.x, box.y, box.width, box.height}),
              std::vector<int>({20, 10, 20, 20}));

    DecodedImage thin = clearPicture(1, 1);
    EXPECT_TRUE(boxOf(thin).isEmpty());
    thin.pixels[3] = 255;
    EXPECT_FALSE(boxOf(thin).isEmpty());
}

// Helpers for comparing two draws of the same nodes that differ in the texture alone, so a
// difference in pixels or statistics comes from trimming.
class VisibleTexelsDrawTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        director()->setDrawsEveryFrame(true);
        scene_ = Scene::create();
        director()->runWithScene(scene_);
        frame();
    }
    Scene* scene_ = nullptr;

    struct Drawn {
        std::vector<uint8_t> pixels;
        FrameStats stats;
    };

    // The window after drawing what `place` puts over a plain background.
    Drawn draw(const std::function<void(Node*)>& place) {
        scene_->removeAllChildren();
        scene_->addChild(ColorLayer::create({40, 200, 90, 255}));
        place(scene_);
        Drawn drawn;
        // Read before the statistics: draw() runs no frame itself, so the read-back has to bring
        // the new nodes to the screen before the counts can be theirs.
        drawn.pixels = screenPixels();
        drawn.stats = director()->getFrameStats();
        return drawn;
    }

    // A sprite of `texture` in the middle of the window, three times its size.
    Drawn drawSprite(Texture* texture, const std::function<Node*(Sprite*)>& setUp) {
        // setUp gets the sprite already placed and scaled, so a case may override either, and
        // returns the node to add: the sprite itself or one that holds it.
        return draw([&](Node* parent) {
            Sprite* sprite = Sprite::createWithTexture(texture);
            sprite->setPosition(320, 480);
            sprite->setScale(3);
            parent->addChild(setUp(sprite));
        });
    }
};

TEST_F(VisibleTexelsDrawTest, ATrimmedSpriteDrawsTheSamePixelsInEveryTransform) {
    // Built from the standard source, so the pixels agree. A sprite with a program of its own
    // still keeps its full quad, because such a program may draw something where a texel is zero.
    ShaderProgram* custom = ShaderProgram::createWithFragment(
        ShaderProgram::standardFragmentSource(), "test.customSprite");
    ASSERT_NE(custom, nullptr);
    auto same = [](Sprite* sprite) -> Node* { return sprite; };
    struct Case {
        const char* name;
        std::function<Node*(Sprite*)> setUp;
        bool trimmed;
    };
    const std::vector<Case> cases = {
        {"default blend", same, true},
        {"translucent and tinted",
         [](Sprite* s) -> Node* {
             return s->setOpacity(150), s->setColor({255, 128, 0}), s;
         },
         true},
        {"flipped both ways",
         [](Sprite* s) -> Node* { return s->setFlippedX(true), s->setFlippedY(true), s; }, true},
        {"rotated and scaled unevenly",
         [](Sprite* s) -> Node* { return s->setRotation(33), s->setScale(4.3f, 2.7f), s; }, true},
        {"skewed: turned within a parent stretched sideways",
         [](Sprite* s) -> Node* {
             // Rotation inside a parent that stretches x alone turns right angles into slanted
             // ones. The sprite's x is 128 because the parent multiplies it by 2.5, which gives
             // 320, the middle again.
             Node* stretched = Node::create();
             stretched->setScale(2.5f, 1);
             s->setPosition(128, 480);
             s->setRotation(-25);
             stretched->addChild(s);
             return stretched;
         },
         true},
        {"a frame across the blob's edge, flipped",
         [](Sprite* s) -> Node* {
             // Given as fractions of the content size, so the frame covers the same texels at 64 x
             // 48 points and at 128 x 96. It cuts off part of the blob at two sides.
             Size points = s->getTexture()->getContentSize();  // texels 6..38, 19..43
             s->setTextureRect(Rect(points.width * 0.1f, points.height * 0.4f, points.width * 0.5f,
                                    points.height * 0.5f));
             s->setFlippedX(true);
             return s;
         },
         true},
        {"within a scroll view's clip, which cuts through the picture",
         [](Sprite* s) -> Node* {
             // With the view at x 0 the clip ends at 330. At its pixels' size the sprite spans x
             // 224 to 416 and the blob 284 to 344, so the clip goes through both.
             ScrollView* view = ScrollView::create(Size(330, 960));
             view->getContainer()->addChild(s);
             return view;
         },
         true},
        {"additive blend",
         [](Sprite* s) -> Node* { return s->setBlendFunc(BlendFunc::ADDITIVE), s; }, true},
        {"copy blend", [](Sprite* s) -> Node* { return s->setBlendFunc(BlendFunc::DISABLE), s; },
         false},
        {"a destination factor that is neither",
         [](Sprite* s) -> Node* {
             // The source colour as destination factor multiplies the background by zero where a
             // texel is empty, so leaving those texels out would keep background that has to turn
             // black.
             return s->setBlendFunc({BlendFunc::DST_COLOR, BlendFunc::SRC_COLOR}), s;
         },
         false},
        {"custom program", [custom](Sprite* s) -> Node* { return s->setProgram(custom), s; },
         false},
        {"a stencil, where every fragment counts",
         [](Sprite* s) -> Node* {
             // The sprite becomes the stencil, and the layer shows where it is drawn. A smaller
             // quad would mark fewer pixels and so change the shape cut out.
             ClippingNode* clip = ClippingNode::create(s);
             clip->addChild(ColorLayer::create({250, 20, 20, 255}));
             return clip;
         },
         false},
    };
    DecodedImage bordered = borderedPicture();
    // The same picture shown at its pixels' size, and at twice it (a picture
    // scaled down when it was loaded keeps its file's size in points).
    DecodedImage halved = bordered;
    // The size in points becomes 128 x 96, while the pixels, and with them the box in texels, stay
    // the same.
    halved.pointWidth = kWidth * 2;
    halved.pointHeight = kHeight * 2;
    for (const DecodedImage* picture : {&bordered, &halved}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (picture == &halved ? ", in points" : ""));
            // Made from the same pixels: one knows its visible texels, one does not.
            RefPtr<Texture> measured = Texture::createWithDecodedImage(*picture, "");
            RefPtr<Texture> unknown =
                Texture::createWithPixels(picture->pixels.data(), kWidth, kHeight);
            // The texture made from bare pixels was given no size in points, so without this the
            // second round would compare sprites of different sizes.
            unknown->setContentSize(measured->getContentSize());
            // These two checks make sure the pair differs in what it knows; otherwise the cases
            // that expect equal fill would pass without proving anything.
            ASSERT_TRUE(measured->getVisibleTexels().has_value());
            ASSERT_FALSE(unknown->getVisibleTexels().has_value());
            Drawn whole = drawSprite(unknown.get(), c.setUp);
            Drawn drawn = drawSprite(measured.get(), c.setUp);
            expectTheSamePixels(drawn.pixels, whole.pixels);
            EXPECT_EQ(drawn.stats.drawCalls, whole.stats.drawCalls);
            if (c.trimmed)
                EXPECT_LT(drawn.stats.pixelsFilled, whole.stats.pixelsFilled);
            else
                EXPECT_EQ(drawn.stats.pixelsFilled, whole.stats.pixelsFilled);
        }
    }
}

TEST_F(VisibleTexelsDrawTest, ARunOfTrimmedSpritesStaysOneDrawCall) {
    DecodedImage bordered = borderedPicture();
    RefPtr<Texture> measured = Texture::createWithDecodedImage(bordered, "");
    RefPtr<Texture> unknown = Texture::createWithPixels(bordered.pixels.data(), kWidth, kHeight);
    auto run = [](Texture* texture) {
        return [texture](Node* parent) {
            for (int i = 0; i < 12; ++i) {
                Sprite* sprite = Sprite::createWithTexture(texture);
                // Integer division puts six sprites in each of two rows, at y 200 and 500. Columns
                // are 45 apart and the picture is 64 wide, so neighbours overlap and their order
                // matters as well.
                sprite->setPosition(60.f + 45 * static_cast<float>(i % 6), 200.f + 300 * (i / 6));
                sprite->setRotation(static_cast<float>(i) * 20);
                sprite->setFlippedX(i % 3 == 0);
                sprite->setOpacity(static_cast<uint8_t>(255 - i * 10));
                parent->addChild(sprite);
            }
        };
    };
    // The layer's fill is the same in both draws and is taken off below. With its margin a blob is
    // 22 x 22 = 484 of 3072 texels, about 0.16, so the limit of a quarter has room.
    double background = draw([](Node*) {}).stats.pixelsFilled;
    Drawn whole = draw(run(unknown.get()));
    Drawn drawn = draw(run(measured.get()));
    expectTheSamePixels(drawn.pixels, whole.pixels);
    EXPECT_EQ(drawn.stats.drawCalls, whole.stats.drawCalls);
    EXPECT_EQ(drawn.stats.quads, whole.stats.quads);
    // The blob is 20 x 20 of 64 x 48 texels: with its margin, about a sixth.
    EXPECT_LT(drawn.stats.pixelsFilled - background, (whole.stats.pixelsFilled - background) / 4);
}

TEST_F(VisibleTexelsDrawTest, PicturesWithNothingOrEverythingVisible) {
    auto same = [](Sprite* sprite) -> Node* { return sprite; };
    Drawn background = drawSprite(nullptr, same);  // an empty sprite

    RefPtr<Texture> clear = Texture::createWithDecodedImage(clearPicture(), "");
    Drawn nothing = drawSprite(clear.get(), same);
    // Compared exactly, because nothing is drawn and so nothing can round differently. Testing a
    // bool keeps the pixel bytes out of the failure message.
    EXPECT_TRUE(nothing.pixels == background.pixels);
    EXPECT_EQ(nothing.stats.pixelsFilled, background.stats.pixelsFilled);

    // A frame of the clear part of a picture that holds something elsewhere.
    RefPtr<Texture> bordered = Texture::createWithDecodedImage(borderedPicture(), "");
    // The frame takes columns 42 to 61 and the blob ends at column 39, so the two do not meet even
    // with a texel of margin.
    Drawn clearFrame = drawSprite(bordered.get(), [](Sprite* s) -> Node* {
        return s->setTextureRect(Rect(42, 0, 20, 48)), s;
    });
    EXPECT_TRUE(clearFrame.pixels == background.pixels);

    DecodedImage opaque = clearPicture();
    for (size_t i = 0; i < opaque.pixels.size(); i += 4)
        opaque.pixels[i + 3] = opaque.pixels[i] = 255;
    RefPtr<Texture> measured = Texture::createWithDecodedImage(opaque, "");
    RefPtr<Texture> unknown = Texture::createWithPixels(opaque.pixels.data(), kWidth, kHeight);
    Drawn drawn = drawSprite(measured.get(), same);
    Drawn whole = drawSprite(unknown.get(), same);
    EXPECT_TRUE(drawn.pixels == whole.pixels);
    EXPECT_EQ(drawn.stats.pixelsFilled, whole.stats.pixelsFilled);
    // Rules out that the two draws agree because neither drew a sprite.
    EXPECT_GT(drawn.stats.pixelsFilled, background.stats.pixelsFilled);
}

TEST_F(VisibleTexelsDrawTest, ReplacedPixelsForgetTheBox) {
    RefPtr<Texture> texture = Texture::createWithDecodedImage(borderedPicture(), "");
    ASSERT_TRUE(texture->getVisibleTexels().has_value());
    DecodedImage filled = clearPicture();
    std::fill(filled.pixels.begin(), filled.pixels.end(), uint8_t{255});
    // The old box, 20 x 20 around the blob, no longer fits: used on the new pixels it would cut
    // off visible texels outside it. It is dropped, not measured again.
    texture->updatePixels(filled.pixels.data());
    EXPECT_FALSE(texture->getVisibleTexels().has_value());
}
