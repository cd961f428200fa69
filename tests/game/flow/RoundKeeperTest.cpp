// The round kept across a quit or a kill: the cupcake rebuilt with the same
// pixels, the offer on the home screen taken or declined, and every kind of
// bad round file kept aside without harm.

#include "flow/RoundKeeper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "brush/EatScribbleView.h"
#include "core/KeptRound.h"
#include "core/RoundFile.h"
#include "screens/BakeLayer.h"
#include "screens/FlavorPickLayer.h"
#include "screens/PourLayer.h"
#include "screens/HomeLayer.h"
#include "share/ShareLayer.h"
#include "tests/game/decoration/DecorationScreen.h"
#include "ui/BaseLayer.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// How many pixels of the 640 x 960 window differ between `a` and `b` within
// `area` and outside `hole` (window pixels, rows from the top; the whole window
// and no hole by default).
size_t differentPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                       engine::Rect area = {0, 0, 640, 960}, engine::Rect hole = {}) {
    constexpr size_t kWidth = 640;
    if (a.size() != b.size() || a.size() != kWidth * 960 * 4)
        return a.size() + b.size();
    size_t differ = 0;
    for (int y = int(area.getMinY()); y < int(area.getMaxY()); ++y)
        for (int x = int(area.getMinX()); x < int(area.getMaxX()); ++x) {
            if (hole.containsPoint(engine::Vec2(float(x), float(y))))
                continue;
            size_t at = (size_t(y) * kWidth + size_t(x)) * 4;
            differ += std::memcmp(&a[at], &b[at], 4) != 0;
        }
    return differ;
}

}  // namespace

class RoundKeeperTest : public DecorationLayerTest {
  protected:
    void TearDown() override {
        RoundKeeper::getInstance().stop();  // no offer left for the next test
        DecorationLayerTest::TearDown();
    }

    // A frosting painted, a specialty dragged onto the cake, another background.
    void decorate() {
        tapType(kFrosting);
        tapUnit(1);
        engine::Vec2 frosting = make_->convertToWorldSpace(MakeLayer::kFrostingPosition);
        drag(frosting + engine::Vec2(-140, -60), frosting + engine::Vec2(140, 40), 20);
        tapType(kSpecialty);
        tapUnit(1);
        drag(make_->convertToWorldSpace(MakeLayer::kNewItemPosition),
             frosting + engine::Vec2(10, 140), 12);
        tapType(kBackgrounds);
        tapUnit(2);
        step(2);  // the sparkles of the new item are gone
    }

    // The round as the keeper would write it now, on `step`.
    RoundFile::Contents keptNow(const char* stepName) {
        return {3, stepName, make_->record().encode()};
    }
    void resume(const RoundFile::Contents& round) {
        std::string why;
        std::optional<CupcakeRecord> cupcake = CupcakeRecord::decode(round.cupcake, why);
        ASSERT_TRUE(cupcake) << why;
        RoundKeeper::resume(round, cupcake);
        frame();
        step(2);
    }
    std::string roundPath() const { return dataDir() + RoundFile::kName; }
    void keep(const RoundFile::Contents& round) { writeFile(roundPath(), RoundFile::encode(round)); }
};

TEST_F(RoundKeeperTest, DecoratedCupcakeComesBackWithTheSamePixels) {
    decorate();
    ASSERT_EQ(make_->getDecorations().size(), 1u);
    std::vector<uint8_t> before = screenPixels();
    RoundFile::Contents round = keptNow("DecorationLayer");

    resume(round);
    DecorationLayer* again = runningLayer<DecorationLayer>();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, screen_);
    // The same pixels but for the undo button: the steps before the relaunch are
    // not kept, so it waits for the next change, and no tap of it can take the
    // whole kept cupcake away.
    MakeLayer* rebuilt = DecorationLayer::getMakeLayer();
    EXPECT_FALSE(rebuilt->canUndo());
    engine::Rect undo = again->getChildByTag(DecorationLayer::kUndoTag)->getBoundingBox();
    engine::Rect undoRows(undo.getMinX(), 960 - undo.getMaxY(), undo.size.width, undo.size.height);
    EXPECT_EQ(differentPixels(before, screenPixels(), {0, 0, 640, 960}, undoRows), 0u);
    // Decorating goes on: the rebuilt item is dragged like the others, and undo
    // takes back that drag only.
    engine::Sprite* item = rebuilt->getDecorations()[0];
    engine::Vec2 at = item->getParent()->convertToWorldSpace(item->getPosition());
    drag(at, at + engine::Vec2(-60, 0), 8);
    EXPECT_NEAR(item->getParent()->convertToWorldSpace(item->getPosition()).x, at.x - 60, 1);
    ASSERT_TRUE(rebuilt->canUndo());
    press(again->getChildByTag(DecorationLayer::kUndoTag));
    step(0.3f);
    EXPECT_NEAR(item->getParent()->convertToWorldSpace(item->getPosition()).x, at.x, 1);
    EXPECT_EQ(rebuilt->getDecorations().size(), 1u);
    EXPECT_FALSE(rebuilt->canUndo());
}

TEST_F(RoundKeeperTest, SharedCupcakeComesBackBittenWhereItWas) {
    decorate();
    press(screen_->getChildByTag(BaseLayer::kNextTag));
    ASSERT_TRUE(runUntil([this] { return runningLayer<ShareLayer>() != nullptr; }));
    step(1);
    engine::Vec2 frosting = make_->convertToWorldSpace(MakeLayer::kFrostingPosition);
    tap(frosting.x, frosting.y - 60);
    tap(frosting.x + 60, frosting.y + 10);
    step(4);  // the welcome's confetti (4.2 s at most) is gone
    ASSERT_EQ(make_->getCupcakeLayer()->getBites().size(), 2u);
    std::vector<uint8_t> before = screenPixels();
    RoundFile::Contents round = keptNow("ShareLayer");

    resume(round);
    step(3);  // and the confetti of the screen shown again
    ShareLayer* share = runningLayer<ShareLayer>();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->getMakeLayer()->getCupcakeLayer()->getBites().size(), 2u);
    // The cupcake, below the banner (which comes back) and beside the mascot.
    EXPECT_EQ(differentPixels(before, screenPixels(), {130, 300, 350, 560}), 0u);
    // Last page takes the rebuilt cupcake back into decorating, uneaten.
    press(share->getChildByTag(BaseLayer::kLastPageTag));
    ASSERT_TRUE(runUntil([this] { return runningLayer<DecorationLayer>() != nullptr; }));
    EXPECT_EQ(DecorationLayer::getMakeLayer()->getDecorations().size(), 1u);
}

TEST_F(RoundKeeperTest, HomeFromTheShareScreenLeavesNothingToContinue) {
    RoundKeeper::getInstance().start();
    decorate();
    press(screen_->getChildByTag(BaseLayer::kNextTag));
    ASSERT_TRUE(runUntil([this] { return runningLayer<ShareLayer>() != nullptr; }));
    step(1);
    ASSERT_TRUE(fs::exists(roundPath()));
    ShareLayer* share = runningLayer<ShareLayer>();
    press(share->getChildByTag(BaseLayer::kHomeTag));
    step(0.3f);
    answerDialog(share->getChildByTag(BaseLayer::kDialogTag), 1);
    ASSERT_TRUE(runUntil([this] { return runningLayer<HomeLayer>() != nullptr; }));
    step(0.1f);
    EXPECT_FALSE(fs::exists(roundPath()));
    EXPECT_EQ(runningLayer<HomeLayer>()->getChildByTag(HomeLayer::kContinueTag), nullptr);
}

TEST_F(RoundKeeperTest, EarlierStepRestartsWithItsFlavor) {
    keep({5, "BakeLayer", {}});
    RoundKeeper::getInstance().start();
    ASSERT_EQ(KeptRound::getInstance().offeredFlavor(), 5);
    GameMaster::getInstance()->goToHomeLayer();
    frame();
    engine::Node* offer = runningLayer<HomeLayer>()->getChildByTag(HomeLayer::kContinueTag);
    ASSERT_NE(offer, nullptr);
    tapNode(offer);
    frame();
    ASSERT_NE(runningLayer<BakeLayer>(), nullptr);
    EXPECT_EQ(GameMaster::getInstance()->getFlavor(), 5);
    EXPECT_FALSE(KeptRound::getInstance().offeredFlavor());
    step(0.1f);
    std::string why;
    std::optional<RoundFile::Contents> kept = RoundFile::decode(fileBytes(roundPath()), why);
    ASSERT_TRUE(kept) << why;
    EXPECT_EQ(kept->step, "BakeLayer");
    EXPECT_EQ(kept->flavor, 5);
}

TEST_F(RoundKeeperTest, DecliningTheOfferDiscardsTheRound) {
    keep({5, "MixLayer", {}});
    RoundKeeper::getInstance().start();
    GameMaster::getInstance()->goToHomeLayer();
    frame();
    HomeLayer* home = runningLayer<HomeLayer>();
    ASSERT_NE(home->getChildByTag(HomeLayer::kContinueTag), nullptr);
    tapNode(home->getChildByTag(HomeLayer::kPlayTag));
    EXPECT_EQ(home->getChildByTag(HomeLayer::kContinueTag), nullptr);
    ASSERT_TRUE(runUntil([this] { return runningLayer<FlavorPickLayer>() != nullptr; }));
    step(0.1f);
    EXPECT_FALSE(fs::exists(roundPath()));
    EXPECT_FALSE(KeptRound::getInstance().offeredFlavor());
}

TEST_F(RoundKeeperTest, KeepsTheCupcakeOnceAChangeSettlesAndForgetsAFinishedRound) {
    RoundKeeper::getInstance().start();
    frame();  // the keeper sees the decoration screen and keeps the plain cupcake
    tapType(kSpecialty);
    tapUnit(1);
    step(RoundKeeper::kSettleSeconds + 0.2f);
    std::string why;
    std::optional<RoundFile::Contents> kept = RoundFile::decode(fileBytes(roundPath()), why);
    ASSERT_TRUE(kept) << why;
    std::optional<CupcakeRecord> cupcake = CupcakeRecord::decode(kept->cupcake, why);
    ASSERT_TRUE(cupcake) << why;
    EXPECT_EQ(cupcake->items.size(), 1u);

    // Back home through the confirmed back key: the round is given up.
    key(6);
    step(0.3f);
    answerYes();
    ASSERT_TRUE(runUntil([this] { return runningLayer<HomeLayer>() != nullptr; }));
    step(0.1f);
    EXPECT_FALSE(fs::exists(roundPath()));
}

TEST_F(RoundKeeperTest, BadRoundFilesAreKeptAsideAndIgnored) {
    std::vector<uint8_t> good = RoundFile::encode({2, "PourLayer", {}});
    std::vector<uint8_t> flipped = good;
    flipped[12] ^= 0x40;
    std::vector<uint8_t> otherVersion = good;
    otherVersion[8] = 2;
    std::vector<uint8_t> badCupcake = RoundFile::encode({2, "DecorationLayer", {1, 0, 0, 0, '{'}});
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"foreign", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13}},
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"a changed byte", flipped},
        {"another version", otherVersion},
        {"oversized", std::vector<uint8_t>(RoundFile::kMaxBytes + 1, 'x')},
        {"no such flavor", RoundFile::encode({99, "PourLayer", {}})},
        {"not a kept step", RoundFile::encode({2, "HomeLayer", {}})},
        {"a damaged cupcake", badCupcake},
        {"a cupcake without a background", RoundFile::encode({2, "ShareLayer", CupcakeRecord().encode()})},
    };
    writeFile(dataDir() + "favImage_1.png", {1, 2, 3});
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        writeFile(roundPath(), bad.bytes);
        RoundKeeper::getInstance().start();
        EXPECT_FALSE(KeptRound::getInstance().offeredFlavor());
        EXPECT_FALSE(fs::exists(roundPath()));
        EXPECT_EQ(fileBytes(roundPath() + ".corrupt-1"), bad.bytes);
        fs::remove(roundPath() + ".corrupt-1");
    }
    EXPECT_EQ(fileBytes(dataDir() + "favImage_1.png"), (std::vector<uint8_t>{1, 2, 3}));
    // The home screen shows no offer and plays on as ever.
    GameMaster::getInstance()->goToHomeLayer();
    frame();
    EXPECT_EQ(runningLayer<HomeLayer>()->getChildByTag(HomeLayer::kContinueTag), nullptr);
}

// A pipe named like the round file would block a plain open until something
// writes to it: the launch goes on, and the pipe is kept aside like a damaged file.
TEST_F(RoundKeeperTest, APipeInPlaceOfTheRoundFileNeitherBlocksNorIsOffered) {
    ASSERT_EQ(::mkfifo(roundPath().c_str(), 0600), 0);
    RoundKeeper::getInstance().start();
    EXPECT_FALSE(KeptRound::getInstance().offeredFlavor());
    EXPECT_FALSE(fs::exists(roundPath()));
    EXPECT_TRUE(fs::is_fifo(roundPath() + ".corrupt-1"));
}

// Two fingers on the kept cupcake and on play in one frame: whichever lifts
// first, the child lands in one round, never a kept step replaced by a new one.
TEST_F(RoundKeeperTest, ContinueAndPlayInOneFrameStartOneRound) {
    for (bool continueFirst : {true, false}) {
        SCOPED_TRACE(continueFirst ? "continue lifted first" : "play lifted first");
        keep({5, "PourLayer", {}});
        RoundKeeper::getInstance().start();
        GameMaster::getInstance()->goToHomeLayer();
        frame();
        HomeLayer* home = runningLayer<HomeLayer>();
        engine::Node* offer = home->getChildByTag(HomeLayer::kContinueTag);
        ASSERT_NE(offer, nullptr);
        engine::Vec2 kept = offer->getParent()->convertToWorldSpace(offer->getPosition());
        engine::Node* play = home->getChildByTag(HomeLayer::kPlayTag);
        engine::Vec2 start = play->getParent()->convertToWorldSpace(play->getPosition());
        touchDown(kept.x, kept.y, 0);
        touchDown(start.x, start.y, 1);
        if (continueFirst) {
            touchUp(kept.x, kept.y, 0);
            touchUp(start.x, start.y, 1);
        } else {
            touchUp(start.x, start.y, 1);
            touchUp(kept.x, kept.y, 0);
        }
        step(3);  // past any loading overlay
        std::string running = continueFirst ? "PourLayer" : "FlavorPickLayer";
        EXPECT_TRUE(continueFirst ? runningLayer<PourLayer>() != nullptr
                                  : runningLayer<FlavorPickLayer>() != nullptr)
            << "expected " << running;
        EXPECT_EQ(fs::exists(roundPath()), continueFirst);
    }
}

TEST_F(RoundKeeperTest, PicturesThisGameDoesNotHaveAreLeftOutOfTheRebuiltCupcake) {
    decorate();
    CupcakeRecord cupcake = make_->record();
    ASSERT_EQ(cupcake.items.size(), 1u);
    cupcake.background = "decoration/backgrounds/bg99.jpg";  // a round kept by another version
    cupcake.items[0].picture = "decoration/specialty/unknown.png";
    resume({3, "DecorationLayer", cupcake.encode()});
    MakeLayer* rebuilt = DecorationLayer::getMakeLayer();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(rebuilt->getDecorations().empty());
    engine::Texture* background = rebuilt->getBackground()->getTexture();
    ASSERT_NE(background, nullptr) << "no background: the screen shows black behind the cupcake";
    EXPECT_GT(background->getPixelsWide(), 0);
}
