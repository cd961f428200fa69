// The share screen and the favorites gallery as autoplay plays them on a 2:3
// window: the decorated cupcake added to the favorites twice, then, back home,
// the gallery with the two pictures, the strip dragged to the second one and
// that one deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/Screenshot.h"
#include "tests/e2e/rounds/PlayedRound.h"

namespace {

// The window of the selected (big) frame on a 640 x 960 window: 384 x 576
// points centred on the picture's middle, where the carousel shows the
// favorite at 0.6 of its size.
constexpr int kWindowLeft = 310 - 192, kWindowRight = 310 + 192;
constexpr int kWindowBottom = 470 - 288, kWindowTop = 470 + 288;

// The share of `shot`'s pixels in the rectangle that are a Brownie cupcake's
// brown (cake and paper cup), on a grid of every 8th point.
double brownShare(const e2e::Screenshot& shot, int left, int bottom, int right, int top) {
    int brown = 0, all = 0;
    for (int y = bottom; y < top; y += 8) {
        for (int x = left; x < right; x += 8) {
            SDL_Color c = shot.at(x, y);
            brown += c.r > c.b + 40 && c.g > c.b && c.r < 230;
            ++all;
        }
    }
    return all ? static_cast<double>(brown) / all : 0;
}

std::vector<std::string> favoritesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("favImage_"))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(Favorites, TwoFavoritesFillTheBigFrameAndOneIsDeletedAfterADrag) {
    const e2e::PlayedRound& round = e2e::playedRound("640x960");
    EXPECT_EQ(round.status, 0) << round.output;
    size_t share = round.output.find("scene ShareLayer\n");
    size_t gallery = round.output.find("scene FavLayer\n", share);
    ASSERT_NE(gallery, std::string::npos) << round.output;

    // The cupcake as it stood on the share screen fills about a fifth of the
    // frame's window; a picture of it at a fifth of its size in a corner (as
    // favorites once were) would be a few percent.
    e2e::Screenshot shareShot(round.shot("share-bitten"));
    ASSERT_TRUE(shareShot.loaded());
    double onShare = brownShare(shareShot, 0, 0, 640, 960);
    e2e::Screenshot first(round.shot("favorites-gallery"));
    ASSERT_TRUE(first.loaded());
    double inFrame = brownShare(first, kWindowLeft, kWindowBottom, kWindowRight, kWindowTop);
    EXPECT_GT(inFrame, 0.1);
    EXPECT_NEAR(inFrame, onShare, 0.05) << onShare;  // the whole design area, only smaller
    // The second favorite waits at the right, in a small frame.
    EXPECT_GT(brownShare(first, kWindowRight + 30, kWindowBottom, 640, kWindowTop), 0.1);

    // Dragged to the second favorite: it is selected and big, the first one
    // waits at the left.
    e2e::Screenshot dragged(round.shot("favorites-dragged"));
    EXPECT_NEAR(brownShare(dragged, kWindowLeft, kWindowBottom, kWindowRight, kWindowTop), inFrame,
                0.05);
    EXPECT_GT(brownShare(dragged, 0, kWindowBottom, kWindowLeft - 30, kWindowTop), 0.1);

    // The second is deleted; the first is selected again and nothing waits beside it.
    EXPECT_EQ(favoritesIn(round.data), std::vector<std::string>{"favImage_0.png"});
    e2e::Screenshot deleted(round.shot("favorites-deleted"));
    EXPECT_NEAR(brownShare(deleted, kWindowLeft, kWindowBottom, kWindowRight, kWindowTop), inFrame,
                0.05);
    EXPECT_LT(brownShare(deleted, kWindowRight + 30, kWindowBottom, 640, kWindowTop), 0.02);
}
