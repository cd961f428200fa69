/*
 * Checks that saving a screenshot gives a readable picture of the window's size and leaves alone a
 * file that a symbolic link beside the target points to.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

class WindowTest : public testsupport::HeadlessGame {};

TEST_F(WindowTest, AScreenshotDoesNotWriteThroughALinkPlantedAtATemporaryName) {
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create({0, 128, 255, 255}));
    director()->runWithScene(scene);
    frame();

    // The writer once used the fixed name "<path>.tmp"; a link planted there must stay untouched.
    std::string outside = dataDir() + "outside.txt", path = dataDir() + "shot.png";
    // The known text makes a write through the link visible, since it would replace or change
    // these words.
    std::ofstream(outside) << "keep me";
    std::filesystem::create_symlink(outside, path + ".tmp");
    ASSERT_TRUE(screenshot(path));

    std::ostringstream kept;
    kept << std::ifstream(outside).rdbuf();
    EXPECT_EQ(kept.str(), "keep me");
    // Loading the result back shows that the name holds a complete picture, not just that the call
    // reported success.
    SDL_Surface* picture = IMG_Load(path.c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 640);
    EXPECT_EQ(picture->h, 960);
    SDL_FreeSurface(picture);
}
