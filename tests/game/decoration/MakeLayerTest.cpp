/*
 * Runs the cupcake decoration screen in a live scene, applies units and touches to it, and checks
 * the result in the node tree, the started sounds and the pixels. The type set in MakeConfig
 * decides where a chosen picture goes: the background, the coat on the cake, the eat layer, or the
 * screen itself for specialty items. The screen also has modes that the tests switch between:
 * unitShow opens the selector, inShareLayer starts eating, and backToDecLayer returns to
 * decorating, the mode in which items can be dragged. The fixture leaves each test in that last
 * mode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "brush/CandyScribbleView.h"
#include "brush/EatScribbleView.h"
#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "decoration/MakeConfig.h"
#include "decoration/MakeLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/game/GameFixture.h"

using namespace engine;

namespace {

// Gives an empty path for null, for a node that is not a sprite and for a sprite without a
// texture, so callers can pass any child.
std::string pathOf(Node* node) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
}

bool endsWith(const std::string& text, const std::string& end) {
    // The length is checked first because the subtraction is unsigned and would wrap for a short
    // text. For "a/b.png" and "b.png", 7 >= 5 holds and the comparison starts at 2.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The first child of `parent` whose picture ends in `end`, or null.
Sprite* findSprite(Node* parent, const std::string& end) {
    for (Node* child : parent->getChildren()) {
        // Only a textured Sprite has a path that can match, which is what makes the static_cast
        // below valid. This needs a non-empty `end`, since an empty one would match every node.
        if (endsWith(pathOf(child), end))
            return static_cast<Sprite*>(child);
    }
    return nullptr;
}

// Looks at direct children only, so a test must pass the node that holds the pictures, such as
// eatShow() for sprinkles.
int count(Node* parent, const std::string& end) {
    int n = 0;
    for (Node* child : parent->getChildren())
        n += endsWith(pathOf(child), end) ? 1 : 0;
    return n;
}

int particleCount(Node* parent) {
    int n = 0;
    for (Node* child : parent->getChildren())
        n += dynamic_cast<ParticleEmitter*>(child) ? 1 : 0;
    return n;
}

}  // namespace

class MakeLayerTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The flavor is set before the layer is created, because the cake and skin pictures are
        // taken from the flavor's folder.
        GameMaster::getInstance()->setFlavor(8);  // OrangeDream
        MakeConfig::getInstance()->loadTypeSelConfig("MakeTypesConfig.plist");
        Scene* scene = Scene::create();
        make_ = MakeLayer::create();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use make_
        // without checking it.
        ASSERT_NE(make_, nullptr);
        make_->showDefaultDecorationUnit();
        scene->addChild(make_);
        GameMaster::getInstance()->goToScene(scene);
        frame();
        // Closes the unit selector, which would otherwise block drags and hide the frosting
        // preview.
        make_->backToDecLayer();
    }

    // Applies unit `image` of type `type`.
    void choose(const char* type, const char* image) {
        // updateUnit gets only the file name; the current type supplies the rest. "sprinkles" with
        // "sprinkles01.png" becomes decoration/sprinkles/sprinkles01.png.
        MakeConfig::getInstance()->setTypeName(String::create(type));
        make_->updateUnit(image);
        make_->backToDecLayer();
        frame();
    }

    void removeParticles() {
        // The emitters are collected first and removed afterwards, because removing a child while
        // looping over the children would disturb the loop.
        std::vector<Node*> rains;
        for (Node* child : make_->getChildren()) {
            if (dynamic_cast<ParticleEmitter*>(child))
                rains.push_back(child);
        }
        for (Node* rain : rains)
            rain->removeFromParent();
    }

    // Holds the cake, its coat and the frosting preview.
    Node* cakeShow() const { return make_->getCupcakeLayer()->getShowLayer(); }
    // Holds the sprinkles and icings, which bites take away along with the cake.
    Node* eatShow() const { return make_->getEatLayer()->getShowLayer(); }

    // Not owned here: the running scene holds the layer as its child.
    MakeLayer* make_ = nullptr;
};

TEST_F(MakeLayerTest, BuildsTheFlavorsCakeOverTheDefaultBackground) {
    EXPECT_TRUE(endsWith(pathOf(make_->getBackground()), "start/background.jpg"));
    EXPECT_EQ(make_->getBackground()->getLocalZOrder(), 1);
    EXPECT_EQ(make_->getBackground()->getPosition(), Vec2(320, 480));
    Sprite* cake = findSprite(cakeShow(), "flavor/OrangeDream/OrangeDream_dec.png");
    ASSERT_NE(cake, nullptr);
    EXPECT_EQ(cake->getPosition(), Vec2(320, 330));
    // The skin is a child of the screen, not of the cake's show layer, so bites into the cake
    // leave it whole.
    Sprite* skin = findSprite(make_, "flavor/OrangeDream/OrangeDream_skin.png");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->getLocalZOrder(), 5);
    EXPECT_EQ(make_->getCupcakeLayer()->getLocalZOrder(), 4);
    // The orders stack the screen from back to front: background 1, cake 4, skin 5, eat layer 6.
    // Specialty items come above them all at 7.
    EXPECT_EQ(make_->getEatLayer()->getLocalZOrder(), 6);
    EXPECT_EQ(MakeLayer::getScribbleLayer()->getParent(), cakeShow());
    EXPECT_EQ(make_->getFrosting()->getPosition(), Vec2(316, 512));
}

TEST_F(MakeLayerTest, EachTypeGoesToItsPlaceAndAllButBackgroundsPlayTheAddSound) {
    struct Case {
        const char* type;
        const char* image;
        bool sound;
    };
    const Case cases[] = {{"backgrounds", "bg02.jpg", false},
                          {"specialty", "cherry.png", true},
                          {"sprinkles", "sprinkles01.png", true},
                          {"icings", "icing01.png", true},
                          {"frosting", "frosting02.png", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Drops the sounds of the earlier cases, so the count below is 0 or 1 for this choice
        // alone.
        AudioEngine::getInstance()->clearStartedSounds();
        choose(c.type, c.image);
        const auto& effects = AudioEngine::getInstance()->startedEffects();
        EXPECT_EQ(std::count(effects.begin(), effects.end(), "sound/add.mp3"), c.sound ? 1 : 0);
    }
    EXPECT_TRUE(endsWith(pathOf(make_->getBackground()), "decoration/backgrounds/bg02.jpg"));
    Sprite* cherry = findSprite(make_, "decoration/specialty/cherry.png");
    ASSERT_NE(cherry, nullptr);
    EXPECT_EQ(cherry->getLocalZOrder(), 7);
    // New items start at this point, and the drag tests below rely on it.
    EXPECT_EQ(cherry->getPosition(), Vec2(200, 300));
    EXPECT_EQ(count(eatShow(), "decoration/sprinkles/sprinkles01.png"), 1);
    EXPECT_EQ(count(eatShow(), "decoration/icings/icing01.png"), 1);
    // Five choices leave three decorations, since a background and a frosting replace a single
    // picture instead of adding an item. Each of the three also brings one emitter.
    EXPECT_EQ(make_->getDecorations().size(), 3u);
    EXPECT_EQ(particleCount(make_), 3);
    EXPECT_TRUE(endsWith(pathOf(make_->getFrosting()), "decoration/frosting/frosting02.png"));
    EXPECT_EQ(make_->getFrosting()->getOpacity(), 50);
}

TEST_F(MakeLayerTest, EachItemsSparkleBurstGoesOnceItIsOver) {
    choose("specialty", "cherry.png");
    choose("sprinkles", "sprinkles01.png");
    // Checked before the wait, so that the zero below means the bursts ended and not that they
    // never started.
    EXPECT_EQ(particleCount(make_), 2);
    step(3);
    EXPECT_EQ(particleCount(make_), 0);
    EXPECT_EQ(make_->getDecorations().size(), 2u);
}

TEST_F(MakeLayerTest, ASecondFrostingReplacesTheCoatOverItsOwnPreview) {
    choose("frosting", "frosting01.png");
    CandyScribbleView* first = MakeLayer::getScribbleLayer();
    // Paints on the first coat, so the one being replaced is not blank.
    drag({320, 500}, {360, 560}, 5);
    choose("frosting", "frosting03.png");
    CandyScribbleView* second = MakeLayer::getScribbleLayer();
    EXPECT_NE(first, second);
    EXPECT_EQ(second->getParent(), cakeShow());
    // A coat with a chosen frosting sits at order 3; the blank coat after a reset sits at 2.
    EXPECT_EQ(second->getLocalZOrder(), 3);
    // Coats are counted by class, because a leftover one could not be told apart by a picture
    // name.
    int coatings = 0;
    for (Node* child : cakeShow()->getChildren())
        coatings += dynamic_cast<CandyScribbleView*>(child) ? 1 : 0;
    EXPECT_EQ(coatings, 1);  // the first coat is gone
    EXPECT_TRUE(endsWith(pathOf(make_->getFrosting()), "frosting03.png"));
    EXPECT_TRUE(make_->getFrosting()->isVisible());
}

TEST_F(MakeLayerTest, DraggingMovesOnlyTheTopItemAndSpecialtyIsAboveTheRest) {
    // The cookie is added first, so the order of adding alone would put it at the bottom; it is on
    // top only because of its higher layer.
    choose("specialty", "cookie.png");
    choose("sprinkles", "sprinkles01.png");
    choose("sprinkles", "sprinkles02.png");
    // The decorations are kept in the order they were added: cookie, sprinkles01, sprinkles02.
    Sprite* cookie = make_->getDecorations()[0];
    Sprite* lower = make_->getDecorations()[1];
    Sprite* upper = make_->getDecorations()[2];
    // All three items still lie at (200, 300), so this touch hits the whole stack and must move
    // one item only.
    drag({200, 300}, {400, 600}, 8);
    EXPECT_EQ(cookie->getPosition(), Vec2(400, 600));  // specialty on top
    EXPECT_EQ(upper->getPosition(), Vec2(200, 300));
    // With the cookie gone from this point, the next touch gets the sprinkle added last.
    drag({200, 300}, {120, 200}, 4);
    EXPECT_EQ(upper->getPosition(), Vec2(120, 200));
    EXPECT_EQ(lower->getPosition(), Vec2(200, 300));
}

TEST_F(MakeLayerTest, NoDraggingWhileTheSelectorIsOpenOrWhileEating) {
    choose("sprinkles", "sprinkles01.png");
    Sprite* item = make_->getDecorations()[0];
    make_->unitShow();
    drag({200, 300}, {260, 350}, 4);
    EXPECT_EQ(item->getPosition(), Vec2(200, 300));
    EXPECT_FALSE(make_->getFrosting()->isVisible());
    // Goes straight from the open selector to eating, and the cake layer and the eat layer must
    // both switch, as each takes its own bites.
    make_->inShareLayer();
    drag({200, 300}, {260, 350}, 4);
    EXPECT_EQ(item->getPosition(), Vec2(200, 300));
    EXPECT_TRUE(make_->getCupcakeLayer()->isEating());
    EXPECT_TRUE(make_->getEatLayer()->isEating());
    make_->backToDecLayer();
    EXPECT_FALSE(make_->getCupcakeLayer()->isEating());
    EXPECT_FALSE(make_->getEatLayer()->isEating());
    // The same drag that did nothing twice now moves the item, so it was the mode that blocked it
    // and not the touch points.
    drag({200, 300}, {260, 350}, 4);
    EXPECT_EQ(item->getPosition(), Vec2(260, 350));
}

TEST_F(MakeLayerTest, BitesTakeCakeAndDecorationsButNotSkinOrSpecialty) {
    choose("sprinkles", "sprinkles01.png");
    choose("specialty", "cookie.png");
    make_->getDecorations()[1]->setPosition(500, 800);  // the cookie out of the way
    removeParticles();  // their random sparkles would change the pixels
    make_->inShareLayer();
    // The pixels are read after eating has begun, so any difference below comes from the taps and
    // not from the change of mode.
    Color4B cakeBefore = pixelAt(320, 450);
    Color4B sprinkleBefore = pixelAt(200, 300);
    Color4B cookieBefore = pixelAt(500, 800);
    tap(320, 450);
    tap(200, 300);
    // This tap hits the cookie itself, which must not lose a pixel.
    tap(500, 800);
    EXPECT_NE(pixelAt(320, 450), cakeBefore);
    EXPECT_NE(pixelAt(200, 300), sprinkleBefore);
    EXPECT_EQ(pixelAt(500, 800), cookieBefore);
    make_->backToDecLayer();
    // Leaving the eating mode undoes the bites: both spots get back exactly the color they had
    // before.
    EXPECT_EQ(pixelAt(320, 450), cakeBefore);
    EXPECT_EQ(pixelAt(200, 300), sprinkleBefore);
}

TEST_F(MakeLayerTest, ResetClearsEverythingButTheCake) {
    // One choice for each place a picture can go, so the reset has something to clear in all of
    // them.
    choose("backgrounds", "bg03.jpg");
    choose("frosting", "frosting02.png");
    choose("specialty", "cherry.png");
    choose("icings", "icing02.png");
    make_->reset();
    frame();
    EXPECT_TRUE(endsWith(pathOf(make_->getBackground()), "start/background.jpg"));
    EXPECT_TRUE(make_->getDecorations().empty());
    EXPECT_EQ(findSprite(make_, "cherry.png"), nullptr);
    EXPECT_EQ(count(eatShow(), "icing02.png"), 0);
    // Compared with a fresh sprite that was given no picture, so the test does not depend on what
    // path such a sprite reports.
    EXPECT_EQ(pathOf(make_->getFrosting()), pathOf(Sprite::create()));
    EXPECT_EQ(make_->getFrosting()->getParent(), cakeShow());
    EXPECT_EQ(MakeLayer::getScribbleLayer()->getLocalZOrder(), 2);
    EXPECT_EQ(MakeLayer::getScribbleLayer()->getRtx(), nullptr);  // a blank coat
    // The cake and its skin belong to the flavor, not to the decorations, and stay through a
    // reset.
    EXPECT_NE(findSprite(cakeShow(), "OrangeDream_dec.png"), nullptr);
    EXPECT_NE(findSprite(make_, "OrangeDream_skin.png"), nullptr);
}

TEST_F(MakeLayerTest, WhenAllIsEatenTheItemsBitesLeaveAloneHopIntoTheCup) {
    choose("specialty", "cherry.png");
    choose("specialty", "cookie.png");
    Sprite* cherry = findSprite(make_, "decoration/specialty/cherry.png");
    Sprite* cookie = findSprite(make_, "decoration/specialty/cookie.png");
    ASSERT_NE(cherry, nullptr);
    ASSERT_NE(cookie, nullptr);
    cherry->setPosition(600, 800);  // high above the cup, beyond its right side
    cookie->setPosition(300, 120);  // already down beside the cup's foot
    make_->inShareLayer();
    make_->eatTheRest(0.5f);
    // Runs past the 0.5 given to eatTheRest, so the positions below are read after the hop has
    // ended.
    step(0.6f);
    // The cup's picture is centred on the cake, and the cup fills its lower half.
    EXPECT_FLOAT_EQ(cherry->getPositionY(), MakeLayer::kCakePosition.y);
    // Only the direction is checked: the cherry moves left towards the cup, without its exact
    // landing place being fixed here.
    EXPECT_LT(cherry->getPositionX(), 600);
    EXPECT_EQ(cookie->getPosition(), Vec2(300, 120)) << "an item below the rim stays";
}

TEST_F(MakeLayerTest, DraggingAnItemOverTheCoatDoesNotPaintIt) {
    choose("frosting", "frosting02.png");
    choose("sprinkles", "sprinkles01.png");
    // The sparkles are random and could change the pixel compared below.
    removeParticles();
    Sprite* item = make_->getDecorations()[0];
    // This point is halfway along the drag: from (200, 300) to (320, 540) the middle is (260,
    // 420). A coat that also received the touch would be painted there.
    Color4B before = pixelAt(260, 420);
    drag({200, 300}, {320, 540}, 8);  // across the cake, through (260, 420)
    item->setPosition(560, 880);      // out of the way of the pixel read
    EXPECT_EQ(pixelAt(260, 420), before) << "the drag painted the coat";
}
