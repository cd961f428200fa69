// Stickers are drawn whole inside their pictures: a sticker whose opaque pixels reach
// the picture's edge shows cut flat on the cupcake and in the unit panel.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/assets/AssetFiles.h"

namespace {

// The folders of the pictures that go on the cupcake, and of their icons in the panel.
const char* const kStickerFolders[] = {
    "decoration/icings/",      "decoration/sprinkles/",      "decoration/specialty/",
    "decoration/icon_icings/", "decoration/icon_sprinkles/", "decoration/icon_specialty/",
};
// Alpha above which a pixel counts as drawn (anti-aliasing fringes stay below it).
constexpr Uint8 kOpaque = 24;

bool isSticker(const std::string& name) {
    for (const char* folder : kStickerFolders)
        if (name.rfind(folder, 0) == 0)
            return true;
    return false;
}

// The sides ("top", "left", ...) of `picture` where a drawn pixel touches the edge.
std::vector<std::string> touchedEdges(SDL_Surface* picture) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ABGR8888, 0);
    std::vector<std::string> sides;
    if (!rgba)
        return {"unreadable"};
    auto alpha = [rgba](int x, int y) {
        return static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
    };
    bool top = false, bottom = false, left = false, right = false;
    for (int x = 0; x < rgba->w; ++x) {
        top = top || alpha(x, 0) > kOpaque;
        bottom = bottom || alpha(x, rgba->h - 1) > kOpaque;
    }
    for (int y = 0; y < rgba->h; ++y) {
        left = left || alpha(0, y) > kOpaque;
        right = right || alpha(rgba->w - 1, y) > kOpaque;
    }
    SDL_FreeSurface(rgba);
    if (top)
        sides.push_back("top");
    if (bottom)
        sides.push_back("bottom");
    if (left)
        sides.push_back("left");
    if (right)
        sides.push_back("right");
    return sides;
}

TEST(StickerEdges, NoStickerTouchesItsPicturesEdge) {
    IMG_Init(IMG_INIT_PNG);
    int checked = 0;
    for (const assetbuilder::ManifestEntry& entry : assettest::manifest()) {
        if (!isSticker(entry.name))
            continue;
        SDL_Surface* picture = IMG_Load(assettest::builtPath(entry.name).c_str());
        if (!picture) {
            ADD_FAILURE() << entry.name << " does not decode: " << IMG_GetError();
            continue;
        }
        ++checked;
        std::string sides;
        for (const std::string& side : touchedEdges(picture))
            sides += " " + side;
        EXPECT_TRUE(sides.empty()) << entry.name << " is cut at its picture's edge:" << sides;
        SDL_FreeSurface(picture);
    }
    EXPECT_GT(checked, 0) << "no sticker pictures listed";
    IMG_Quit();
}

}  // namespace
