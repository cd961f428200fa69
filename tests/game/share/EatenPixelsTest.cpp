// What the eating views show after the round's whole decoration (five strokes, two
// stickers, a background changed, undone and chosen again) on a window wider than
// the design area: bitten pixels exactly what lies beneath, their soft edges blended
// between the cupcake and what lies beneath (never lighter or darker than both), and
// the favorite the same as the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "autoplay/AutoplayPlaces.h"
#include "decoration/MakeLayer.h"
#include "engine/app/View.h"
#include "engine/platform/Window.h"
#include "engine/scene/RenderTarget.h"
#include "engine/ui/Button.h"
#include "share/ShareLayer.h"
#include "tests/game/decoration/DecorationScreen.h"
#include "tests/support/Nodes.h"

using namespace engine;
namespace places = autoplay::places;

namespace {

// The whole window as drawn now, bottom row first.
class ScreenPixels {
  public:
    explicit ScreenPixels(Director* director) {
        director->drawScene();
        view_ = director->getOpenGLView();
        Size size = view_->getFrameSize();
        width_ = static_cast<int>(size.width);
        height_ = static_cast<int>(size.height);
        pixels_ = Window::readPixels(0, 0, width_, height_);  // top row first
    }
    // The pixel under world point `p`.
    Color4B at(Vec2 p) const {
        Vec2 window = view_->worldToWindow(p);
        int x = std::clamp(static_cast<int>(window.x), 0, width_ - 1);
        int y = std::clamp(static_cast<int>(window.y), 0, height_ - 1);
        const uint8_t* px = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
        return {px[0], px[1], px[2], px[3]};
    }

  private:
    View* view_ = nullptr;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

// Whether each channel of `shown` lies between `a` and `b` (give or take rounding).
bool between(Color4B shown, Color4B a, Color4B b) {
    auto within = [](int s, int x, int y) {
        return s >= std::min(x, y) - 3 && s <= std::max(x, y) + 3;
    };
    return within(shown.r, a.r, b.r) && within(shown.g, a.g, b.g) && within(shown.b, a.b, b.b);
}

bool near(Color4B a, Color4B b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

}  // namespace

class EatenPixelsTest : public DecorationLayerTest {
  protected:
    static void SetUpTestSuite() { useWindowSize(720, 960); }
    static void TearDownTestSuite() { useWindowSize(640, 960); }
    void SetUp() override {
        GameFixture::SetUp();
        VisibleRect::setupVisibleRect({720, 960}, {640, 960});
        GameMaster::getInstance()->setFlavor(3);
        GameMaster::getInstance()->goToDecorationLayer();
        frame();
        screen_ = runningLayer<DecorationLayer>();
        ASSERT_NE(screen_, nullptr);
        make_ = DecorationLayer::getMakeLayer();
        step(0.3f);
        decorateAsTheRoundDoes();
    }
    static Vec2 world(Vec2 design) { return design + VisibleRect::getDesignOffset(); }
    void dragDesign(places::Stroke stroke) { drag(world(stroke.from), world(stroke.to), 20); }

    void decorateAsTheRoundDoes() {
        tapType(0);
        tapUnit(1);
        for (const places::Stroke& stroke : places::kFrostingStrokes)
            dragDesign(stroke);
        tapType(3);
        tapUnit(1);
        tapType(2);
        tapUnit(2);
        dragDesign(places::kNewSpecialtyOntoCake);
        tapType(4);
        tapUnit(1);
        press(testsupport::childByTag<Button>(screen_, DecorationLayer::kUndoTag));
        tapType(4);
        tapUnit(1);
        step(1.5f);  // the sparkles are gone
        press(testsupport::childByTag<Button>(screen_, BaseLayer::kNextTag));
        ASSERT_TRUE(runUntil([this] { return runningLayer<ShareLayer>() != nullptr; }, 7));
        share_ = runningLayer<ShareLayer>();
        share_->getChildByTag(ShareLayer::kBannerTag)->setVisible(false);
        step(0.5f);
    }
    // The screen with nothing of the cupcake's scene but its background.
    ScreenPixels beneath() {
        std::vector<Node*> hidden;
        for (Node* child : make_->getChildren()) {
            if (child->isVisible() && child->getLocalZOrder() != MakeLayer::kBackgroundZ) {
                child->setVisible(false);
                hidden.push_back(child);
            }
        }
        ScreenPixels pixels(director());
        for (Node* child : hidden)
            child->setVisible(true);
        return pixels;
    }

    ShareLayer* share_ = nullptr;
};

TEST_F(EatenPixelsTest, BitesShowWhatLiesBeneathAndTheirEdgesBlend) {
    // Rows through the bites and the frosting's bands, in design points.
    std::vector<Vec2> row;
    for (float y : {420.f, 450.f, 520.f, 560.f})
        for (float x = 200; x < 460; x += 2)
            row.push_back(world({x, y}));
    ScreenPixels uneaten(director());
    for (Vec2 bite : places::kBites)
        tap(world(bite).x, world(bite).y);
    step(0.5f);
    ScreenPixels eaten(director());
    ScreenPixels under = beneath();

    for (Vec2 bite : places::kBites) {
        for (Vec2 d : {Vec2(0, 0), Vec2(10, 0), Vec2(0, 10), Vec2(-10, -5)}) {
            Color4B shown = eaten.at(world(bite) + d), expected = under.at(world(bite) + d);
            EXPECT_TRUE(near(shown, expected))
                << "bite at " << bite.x + d.x << "," << bite.y + d.y << ": " << int(shown.r) << " "
                << int(shown.g) << " " << int(shown.b) << " over " << int(expected.r) << " "
                << int(expected.g) << " " << int(expected.b);
        }
    }
    int blended = 0;
    for (Vec2 p : row) {
        Color4B shown = eaten.at(p);
        blended += between(shown, uneaten.at(p), under.at(p)) ? 1 : 0;
        EXPECT_TRUE(between(shown, uneaten.at(p), under.at(p)))
            << "at " << p.x << "," << p.y << ": " << int(shown.r) << " " << int(shown.g) << " "
            << int(shown.b);
    }
    EXPECT_EQ(blended, static_cast<int>(row.size()));
}

TEST_F(EatenPixelsTest, TheFavoriteIsWhatTheScreenShows) {
    for (Vec2 bite : places::kBites)
        tap(world(bite).x, world(bite).y);
    step(0.5f);
    ScreenPixels shown(director());
    RenderTarget* favorite = share_->screenShot();
    ASSERT_NE(favorite, nullptr);
    for (Vec2 bite : places::kBites) {
        for (Vec2 d : {Vec2(0, 0), Vec2(30, 30), Vec2(-40, 20), Vec2(0, -80)}) {
            Vec2 p = bite + d;
            Color4B saved = favorite->readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
            EXPECT_EQ(saved.a, 255);
            // The two may sample a stripe's edge a pixel apart.
            bool matched = false;
            for (float dx : {-1.f, 0.f, 1.f})
                for (float dy : {-1.f, 0.f, 1.f})
                    matched = matched || near(saved, shown.at(world(p) + Vec2(dx, dy)), 3);
            Color4B s = shown.at(world(p));
            EXPECT_TRUE(matched) << p.x << "," << p.y << ": " << int(saved.r) << " "
                                 << int(saved.g) << " " << int(saved.b) << " on screen "
                                 << int(s.r) << " " << int(s.g) << " " << int(s.b);
        }
    }
}
