// Scaling a decoded picture down with a box filter.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/ImageScaling.h"

using namespace engine;

namespace {

// A picture of `width` x `height` whose pixel (x, y) is `colour(x, y)`.
template <class Colour>
DecodedImage pictureOf(int width, int height, Colour colour) {
    DecodedImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::vector<uint8_t> rgba = colour(x, y);
            image.pixels.insert(image.pixels.end(), rgba.begin(), rgba.end());
        }
    }
    return image;
}

std::vector<uint8_t> pixel(const DecodedImage& image, int x, int y) {
    auto at = image.pixels.begin() + (static_cast<ptrdiff_t>(y) * image.width + x) * 4;
    return {at, at + 4};
}

}  // namespace

TEST(ImageScalingTest, EachNewPixelAveragesTheSourceAreaItCovers) {
    // Columns of 0, 60, 120, 180, 240 (premultiplied grey, half of it transparent).
    DecodedImage source = pictureOf(5, 2, [](int x, int y) {
        auto v = static_cast<uint8_t>(60 * x);
        return y == 0 ? std::vector<uint8_t>{v, v, v, 255} : std::vector<uint8_t>{0, 0, 0, 0};
    });
    DecodedImage half = scaledDown(source, 2, 1);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    ASSERT_EQ(half.pixels.size(), 2u * 4);
    // 2.5 columns each: (0 + 60 + 60) / 2.5 = 48 and (60 + 180 + 240) / 2.5 = 192, over
    // a row that is half transparent.
    EXPECT_EQ(pixel(half, 0, 0), (std::vector<uint8_t>{24, 24, 24, 128}));
    EXPECT_EQ(pixel(half, 1, 0), (std::vector<uint8_t>{96, 96, 96, 128}));
    // Drawn as large as the source.
    EXPECT_EQ(half.pointWidth, 5);
    EXPECT_EQ(half.pointHeight, 2);
}

TEST(ImageScalingTest, ItNeverEnlargesAndKeepsAPictureAlreadySmallEnough) {
    DecodedImage source = pictureOf(4, 4, [](int x, int y) {
        return std::vector<uint8_t>{static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 50), 0,
                                    255};
    });
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    for (Case c : {Case{4, 4, 4, 4}, Case{8, 8, 4, 4}, Case{2, 8, 2, 4}, Case{8, 1, 4, 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        DecodedImage scaled = scaledDown(source, c.width, c.height);
        EXPECT_EQ(scaled.width, c.expectedWidth);
        EXPECT_EQ(scaled.height, c.expectedHeight);
        EXPECT_EQ(scaled.pixels.size(),
                  static_cast<size_t>(c.expectedWidth) * c.expectedHeight * 4);
    }
    EXPECT_EQ(scaledDown(source, 4, 4).pixels, source.pixels);
    EXPECT_FALSE(scaledDown(DecodedImage(), 2, 2).ok());
}

TEST(ImageScalingTest, AveragesRoundHalvesUpAndStayWithinAByte) {
    // Three columns averaged into one (weights of a third, not exact in float): full and
    // empty channels stay 255 and 0, 1/3 rounds down, 2/3 and a half round up.
    DecodedImage source = pictureOf(3, 1, [](int x, int) {
        return std::vector<uint8_t>{255, 0, static_cast<uint8_t>(x == 0),
                                    static_cast<uint8_t>(x < 2)};
    });
    EXPECT_EQ(pixel(scaledDown(source, 1, 1), 0, 0), (std::vector<uint8_t>{255, 0, 0, 1}));
    DecodedImage pair = pictureOf(2, 1, [](int x, int) {
        return std::vector<uint8_t>{static_cast<uint8_t>(x), 254, 255, 255};
    });
    EXPECT_EQ(pixel(scaledDown(pair, 1, 1), 0, 0), (std::vector<uint8_t>{1, 254, 255, 255}));
}
