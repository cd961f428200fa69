/*
 * Checks that the flavor chosen in GameMaster selects the name and the picture paths that Config
 * builds, including what happens for a flavor number outside the table.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Config.h"
#include "core/GameMaster.h"
#include "engine/base/AutoreleasePool.h"

TEST(Config, FlavorNamesAndPicturePatterns) {
    const char* const* names = flavors::kNames;
    // These stop the test on failure because the loop below indexes names up to kFlavorCount - 1.
    ASSERT_EQ(Config::kFlavorCount, flavors::kCount);
    ASSERT_GT(Config::kFlavorCount, 1);  // flavor 1 is read below
    GameMaster* master = GameMaster::getInstance();
    // Runs one step past each end on purpose: -1 and kFlavorCount must both give the name and
    // picture of flavor 0.
    for (int i = -1; i <= Config::kFlavorCount; ++i) {
        master->setFlavor(i);
        std::string name = i >= 0 && i < Config::kFlavorCount ? names[i] : names[0];
        EXPECT_EQ(Config::getFlavor(), name) << i;
        EXPECT_EQ(Config::getFlavorNameInChoose()->value(), "flavor/" + name + "/" + name + ".png");
    }
    master->setFlavor(1);
    EXPECT_STREQ(Config::getFlavorNameSkin(), "flavor/Brownie/Brownie_skin.png");
    EXPECT_STREQ(Config::getFlavorNameBaked(), "flavor/Brownie/Brownie_baked.png");
    EXPECT_STREQ(Config::getFlavorNameInPan(), "flavor/Brownie/Brownie_baked_in_pan.png");
    EXPECT_STREQ(Config::getFlavorNameDec(), "flavor/Brownie/Brownie_dec.png");
    EXPECT_STREQ(Config::getFlavorNameIcon(), "flavor/Brownie/Brownie_icon.png");
    EXPECT_STREQ(Config::getFlavorNameAnimate(), "flavor/Brownie/Brownie_batter");
    // GameMaster is shared by the whole process, so the flavor is set back for the tests that
    // follow.
    master->setFlavor(0);
    engine::AutoreleasePool::current().drain();
}
