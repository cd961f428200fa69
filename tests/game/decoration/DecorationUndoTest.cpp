#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "brush/CandyScribbleView.h"
#include "brush/EatScribbleView.h"
#include "decoration/DecorationLayer.h"
#include "decoration/MakeLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTarget.h"
#include "engine/ui/Button.h"
#include "tests/game/decoration/DecorationScreen.h"
#include "tests/support/Nodes.h"

using namespace engine;

namespace {

constexpr Vec2 kNewItem{200, 300};

size_t timesPlayed(const std::string& sound) {
    const auto& started = AudioEngine::getInstance()->startedEffects();
    return static_cast<size_t>(std::count(started.begin(), started.end(), sound));
}

std::string picture(Sprite* sprite) {
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
}

// How many RGBA pixels differ between two readings of the window.
size_t differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size())
        return std::max(a.size(), b.size()) / 4;
    size_t n = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        n += !std::equal(a.begin() + static_cast<long>(i), a.begin() + static_cast<long>(i) + 4,
                         b.begin() + static_cast<long>(i));
    return n;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

class DecorationUndoTest : public DecorationLayerTest {
  protected:
    void addSprinkles() {
        tapType(kSprinkles);
        tapUnit(0);
    }
    void addSpecialty() {
        tapType(kSpecialty);
        tapUnit(0);
    }
    void chooseFrosting() {
        tapType(kFrosting);
        tapUnit(0);
    }
    void undo() {
        press(testsupport::childByTag<engine::Button>(screen_, DecorationLayer::kUndoTag));
    }
    // The alpha of the coat at world point `p`.
    int coatAlpha(Vec2 p) {
        RenderTarget* canvas = MakeLayer::getScribbleLayer()->getRtx();
        if (!canvas)
            return 0;
        Vec2 local = canvas->convertToNodeSpace(p);
        return canvas->readPixel(static_cast<int>(local.x), static_cast<int>(local.y)).a;
    }
    bool backgroundIsDefault() const {
        return endsWith(picture(make_->getBackground()), "start/background.jpg");
    }
    bool previewIsEmpty() const { return make_->getFrosting()->getContentSize().width == 0; }
};

// Each kind of change is taken back by one tap on undo, and only that change.
TEST_F(DecorationUndoTest, UndoTakesBackEachKindOfChange) {
    struct Case {
        const char* what;
        std::function<void()> prepare, change;
        std::function<bool()> changed;
    };
    const Vec2 strokePoint{320, 500};
    // Held, so that a new coat cannot take the plain one's address.
    RefPtr<CandyScribbleView> plainCoat;
    const Case cases[] = {
        {"an added item", [] {}, [this] { addSprinkles(); },
         [this] { return make_->getDecorations().size() == 1; }},
        {"a move", [this] { addSprinkles(); },
         [this] {
             drag(kNewItem, {330, 420});
         },
         [this] { return make_->getDecorations()[0]->getPosition() != kNewItem; }},
        {"a removal", [this] { addSpecialty(); },
         [this] {
             drag(kNewItem, {200, 20});
         },
         [this] { return make_->getDecorations().empty(); }},
        {"a background", [] {},
         [this] {
             tapType(kBackgrounds);
             tapUnit(2);
         },
         [this] { return !backgroundIsDefault(); }},
        {"a frosting", [] {}, [this] { chooseFrosting(); },
         [this, &plainCoat] {
             return MakeLayer::getScribbleLayer() != plainCoat.get() && !previewIsEmpty();
         }},
        {"a frosting stroke", [this] { chooseFrosting(); },
         [this, strokePoint] {
             drag({240, 490}, strokePoint + Vec2(60, 20));
         },
         [this, strokePoint] { return coatAlpha(strokePoint) > 0; }},
    };
    for (const Case& c : cases) {
        press(testsupport::childByTag<engine::Button>(screen_, BaseLayer::kResetTag));
        answerYes();
        ASSERT_EQ(make_->getHistory().newest(), UndoHistory::Change::Reset) << c.what;
        plainCoat = MakeLayer::getScribbleLayer();
        c.prepare();
        size_t before = make_->getHistory().size();
        c.change();
        ASSERT_TRUE(c.changed()) << c.what << ": the change was not made";
        ASSERT_EQ(make_->getHistory().size(), before + 1) << c.what;
        undo();
        EXPECT_FALSE(c.changed()) << c.what << ": not taken back";
        EXPECT_EQ(make_->getHistory().size(), before) << c.what << ": took back more than it";
    }
}

// A child presses the green check by reflex: one undo after a reset brings
// the whole cupcake back, pixel for pixel, and the changes before it can
// still be taken back one by one.
TEST_F(DecorationUndoTest, UndoAfterAResetBringsTheWholeCupcakeBack) {
    chooseFrosting();
    drag({240, 490}, {380, 520});
    addSprinkles();
    drag(kNewItem, {330, 420});
    addSpecialty();
    tapType(kBackgrounds);
    tapUnit(2);
    step(3);  // the sparkles are gone
    size_t changes = make_->getHistory().size();
    std::vector<uint8_t> before = screenPixels();

    press(testsupport::childByTag<engine::Button>(screen_, BaseLayer::kResetTag));
    answerYes();
    frame();
    ASSERT_TRUE(make_->getDecorations().empty());
    ASSERT_TRUE(backgroundIsDefault());
    ASSERT_GT(differingPixels(screenPixels(), before), 1000u) << "the reset changed nothing to see";
    ASSERT_TRUE(make_->canUndo());

    undo();
    step(0.1f);
    EXPECT_EQ(make_->getDecorations().size(), 2u);
    EXPECT_EQ(make_->getHistory().size(), changes);
    EXPECT_EQ(differingPixels(screenPixels(), before), 0u) << "the cupcake did not come back as it was";

    // The coat that came back is painted on again, and the earlier changes go on undoing.
    drag({240, 560}, {380, 560});
    EXPECT_GT(coatAlpha({300, 560}), 0);
    EXPECT_GT(make_->getHistory().size(), changes);
    while (make_->canUndo())
        undo();
    EXPECT_TRUE(make_->getDecorations().empty());
    EXPECT_TRUE(backgroundIsDefault());
    EXPECT_TRUE(previewIsEmpty());
    EXPECT_FALSE(make_->canUndo());
}

TEST_F(DecorationUndoTest, UndoGoesStepByStepBackToThePlainCake) {
    CandyScribbleView* plainCoat = MakeLayer::getScribbleLayer();
    Button* button = testsupport::childByTag<engine::Button>(screen_, DecorationLayer::kUndoTag);
    EXPECT_TRUE(button->isVisible());
    EXPECT_LT(button->getOpacity(), 255) << "faint with nothing to undo";

    chooseFrosting();
    drag({240, 490}, {380, 520});
    addSprinkles();
    drag(kNewItem, {330, 420});
    tapType(kBackgrounds);
    tapUnit(1);
    addSpecialty();
    frame();
    EXPECT_EQ(button->getOpacity(), 255);
    ASSERT_EQ(make_->getHistory().size(), 6u);

    const std::string sound = "sound/previouspage.mp3";
    size_t sounds = timesPlayed(sound);
    for (int i = 0; i < 6; ++i)
        undo();
    EXPECT_EQ(timesPlayed(sound), sounds + 6);
    EXPECT_TRUE(make_->getDecorations().empty());
    EXPECT_TRUE(backgroundIsDefault());
    EXPECT_TRUE(previewIsEmpty());
    EXPECT_EQ(MakeLayer::getScribbleLayer(), plainCoat);
    EXPECT_EQ(plainCoat->getParent(), make_->getCupcakeLayer()->getShowLayer());

    undo();  // nothing left: no sound
    EXPECT_EQ(timesPlayed(sound), sounds + 6);
    frame();
    EXPECT_LT(button->getOpacity(), 255);

    // The plain cake is still decorated as usual.
    addSprinkles();
    drag(kNewItem, {300, 380});
    EXPECT_EQ(make_->getDecorations()[0]->getPosition(), Vec2(300, 380));
}

// However many changes were made, undo takes them all back to the plain cake.
// Only a bounded number of canvas copies is kept: beyond it the oldest strokes
// of a coat are taken back together, and a painted coat that was kept gives way
// to the same frosting unpainted.
TEST_F(DecorationUndoTest, UndoReachesThePlainCakeAfterAnyNumberOfChanges) {
    CandyScribbleView* plainCoat = MakeLayer::getScribbleLayer();
    const Vec2 painted{320, 500};
    auto stroke = [this](int i) {
        float y = 470 + static_cast<float>(i % 7) * 10;
        drag({200, y}, {440, y + 20}, 4);
    };
    // A first coat with one stroke, an item put aside.
    chooseFrosting();
    stroke(0);
    CandyScribbleView* firstCoat = MakeLayer::getScribbleLayer();
    addSprinkles();
    drag(kNewItem, {560, 220});
    // A second frosting, then strokes mixed with every other kind of change.
    tapType(kFrosting);
    tapUnit(1);
    CandyScribbleView* secondCoat = MakeLayer::getScribbleLayer();
    size_t changes = 5;
    for (int i = 0; i < 45; ++i) {
        stroke(i);
        ++changes;
        if (i % 9 == 0) {
            addSpecialty();
            drag(kNewItem, {560, 200 + static_cast<float>(i)});
            changes += 2;
        } else if (i % 9 == 4) {
            tapType(kBackgrounds);
            tapUnit(1 + i % 2);
            ++changes;
        } else if (i % 9 == 7) {
            addSprinkles();
            drag(kNewItem, {200, 20});  // taken off again
            changes += 2;
        }
        ASSERT_LE(make_->getHistory().copies(), UndoHistory::kCopyLimit);
    }
    ASSERT_EQ(changes, 75u);  // well beyond the canvas copies kept
    ASSERT_EQ(make_->getDecorations().size(), 1u + 5u);
    ASSERT_GT(coatAlpha(painted), 0);
    EXPECT_EQ(make_->getHistory().copies(), UndoHistory::kCopyLimit);

    const std::string sound = "sound/previouspage.mp3";
    size_t undos = 0;
    bool sawFirstCoat = false;
    while (make_->canUndo() && undos < 2 * changes) {
        size_t sounds = timesPlayed(sound);
        undo();
        ++undos;
        ASSERT_EQ(timesPlayed(sound), sounds + 1) << "undo " << undos;
        if (MakeLayer::getScribbleLayer() != secondCoat && !sawFirstCoat) {
            // The first coat's frosting is back, unpainted: its kept canvas was given up.
            sawFirstCoat = true;
            EXPECT_NE(MakeLayer::getScribbleLayer(), firstCoat);
            EXPECT_FALSE(previewIsEmpty());
            EXPECT_EQ(coatAlpha(painted), 0);
        }
    }
    EXPECT_TRUE(sawFirstCoat);
    EXPECT_FALSE(make_->canUndo());
    EXPECT_LT(undos, changes) << "the oldest strokes of a coat go back together";
    EXPECT_TRUE(make_->getDecorations().empty());
    EXPECT_TRUE(backgroundIsDefault());
    EXPECT_TRUE(previewIsEmpty());
    EXPECT_EQ(MakeLayer::getScribbleLayer(), plainCoat);
    EXPECT_EQ(plainCoat->getParent(), make_->getCupcakeLayer()->getShowLayer());

    size_t sounds = timesPlayed(sound);
    undo();  // nothing left: nothing happens
    EXPECT_EQ(timesPlayed(sound), sounds);
    EXPECT_EQ(MakeLayer::getScribbleLayer(), plainCoat);
    EXPECT_TRUE(make_->getDecorations().empty());
}

// A stroke goes back alone: the coat is as it was before it, the older paint stays.
TEST_F(DecorationUndoTest, AStrokeGoesBackToTheCoatAsItWas) {
    chooseFrosting();
    const Vec2 low{320, 440}, high{320, 560};
    drag({200, low.y}, {440, low.y}, 4);
    drag({200, high.y}, {440, high.y}, 4);
    ASSERT_GT(coatAlpha(low), 0);
    ASSERT_GT(coatAlpha(high), 0);
    undo();
    EXPECT_GT(coatAlpha(low), 0);
    EXPECT_EQ(coatAlpha(high), 0);
    undo();
    EXPECT_EQ(coatAlpha(low), 0);
}

TEST_F(DecorationUndoTest, UndoWaitsWhileThePanelIsOpen) {
    addSprinkles();
    tapType(kSpecialty);
    undo();
    EXPECT_EQ(make_->getDecorations().size(), 1u);
}

// An item dragged onto the selectors or to the bottom edge goes, with a sound;
// anywhere else it stays where it is dropped.
TEST_F(DecorationUndoTest, ItemsDroppedOnTheSelectorsOrTheBottomEdgeAreTakenOff) {
    struct Case {
        const char* what;
        bool specialty;
        Vec2 to;
        bool removed;
    } cases[] = {
        {"onto the type strip", false, {320, 900}, true},
        {"out of the bottom edge", false, {250, 15}, true},
        {"a specialty out of the bottom edge", true, {200, 40}, true},
        {"onto the cupcake", false, {320, 420}, false},
        {"near the bottom, above the edge", true, {200, 120}, false},
    };
    const std::string sound = MakeLayer::kRemoveSound;
    for (const Case& c : cases) {
        press(testsupport::childByTag<engine::Button>(screen_, BaseLayer::kResetTag));
        answerYes();
        c.specialty ? addSpecialty() : addSprinkles();
        Sprite* item = make_->getDecorations()[0];
        size_t sounds = timesPlayed(sound);
        drag(kNewItem, c.to);
        if (!c.removed) {
            EXPECT_EQ(make_->getDecorations().size(), 1u) << c.what;
            EXPECT_EQ(item->getPosition(), c.to) << c.what;
            EXPECT_EQ(timesPlayed(sound), sounds) << c.what;
            continue;
        }
        EXPECT_TRUE(make_->getDecorations().empty()) << c.what;
        EXPECT_EQ(item->getParent(), nullptr) << c.what;
        EXPECT_EQ(timesPlayed(sound), sounds + 1) << c.what;
        // Undo puts it back where it was picked up, draggable again.
        undo();
        ASSERT_EQ(make_->getDecorations().size(), 1u) << c.what;
        EXPECT_EQ(item->getPosition(), kNewItem) << c.what;
        drag(kNewItem, {330, 430});
        EXPECT_EQ(item->getPosition(), Vec2(330, 430)) << c.what;
    }
}

// Only strokes that reach the coat are changes: a touch beside it (say, a
// second finger while the first presses a button) leaves nothing to undo.
TEST_F(DecorationUndoTest, TouchesBesideTheCoatAreNoStroke) {
    chooseFrosting();
    size_t changes = make_->getHistory().size();
    tap(320, 40);
    drag({40, 60}, {600, 60});
    EXPECT_EQ(make_->getHistory().size(), changes);
    drag({320, 60}, {320, 500});  // one that comes onto the coat
    EXPECT_EQ(make_->getHistory().size(), changes + 1);
    EXPECT_EQ(make_->getHistory().newest(), UndoHistory::Change::Stroke);
}
