/*
 * Builds and runs a small demo scene: bunting and a cupcake painted pixel by pixel, a pause button
 * and a sideways strip of flavor pictures. Launching sets up the view and its design size, then
 * runs the scene, whose layer places its children from its own size. The cupcake is the shared
 * piece: its own touch listener, the button and the strip all act on the same sprite, so it has to
 * be made before the widgets that keep a pointer to it.
 */
#include "host/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TableView.h"

using namespace engine;

namespace host {

namespace {

// A picture drawn in code: `shade(x, y)` gives the colour of each pixel (y down).
template <class Shade>
Texture* paint(int width, int height, Shade shade) {
    // Widening to size_t before multiplying keeps the byte count from overflowing int; the row
    // offset below does the same.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples the middle of the pixel, so the first one is shaded at (0.5, 0.5).
            Color4B c = shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    // The shades return plain colours with their coverage in alpha, so the colours are multiplied
    // only here, once for the whole picture.
    premultiplyAlpha(pixels.data(), pixels.size() / 4);
    return Texture::createWithPixels(pixels.data(), width, height);
}

// Coverage of a disc of radius r around (cx, cy), softened over one pixel.
float disc(float x, float y, float cx, float cy, float r) {
    float d = std::hypot(x - cx, y - cy);
    // The edge fades across one pixel: with r 16, a distance of 15.5 gives 1, 16 gives 0.5 and
    // 16.5 gives 0.
    return std::clamp(r - d + 0.5f, 0.f, 1.f);
}

Color4B withAlpha(Color3B c, float coverage) {
    // Coverage must lie in 0..1 for the result to fit a byte; 0.5 becomes 128.
    return {c.r, c.g, c.b, static_cast<uint8_t>(std::lround(255 * coverage))};
}

Texture* cupcakeTexture() {
    const Color3B outline{92, 54, 64}, paper{120, 200, 230}, frosting{255, 182, 206},
        cherry{230, 40, 70};
    // The first shape that covers a pixel returns its colour, so a shape tested earlier hides the
    // later ones. Each outline is a larger copy of its shape and must be tested after it, or it
    // would paint over the fill.
    return paint(180, 200, [&](float x, float y) {
        // Cherry, frosting dome and a paper cup, back to front.
        if (float c = disc(x, y, 90, 30, 16); c > 0)
            return withAlpha(cherry, c);
        if (float c = disc(x, y, 90, 30, 20); c > 0)
            return withAlpha(outline, c);
        float dome = std::max(disc(x, y, 90, 95, 62),
                              std::max(disc(x, y, 45, 110, 38), disc(x, y, 135, 110, 38)));
        float rim = std::max(disc(x, y, 90, 95, 68),
                             std::max(disc(x, y, 45, 110, 44), disc(x, y, 135, 110, 44)));
        // The cup narrows downwards: its half-width is 70 at y 118 and about 48 at y 192.
        bool inCup = y > 118 && y < 192 && std::fabs(x - 90) < 70 - (y - 118) * 0.3f;
        bool inCupRim = y > 112 && y < 198 && std::fabs(x - 90) < 76 - (y - 118) * 0.3f;
        if (inCup) {
            // Adding 100 keeps the quotient positive. Without it, truncation towards zero would
            // merge the stripes on both sides of x 90 into one of double width.
            bool stripe = static_cast<int>((x - 90) / 14 + 100) % 2 == 0;
            Color3B c = stripe ? paper : Color3B{160, 220, 240};
            return withAlpha(c, 1);
        }
        // The frosting stops at y 118, where the cup begins; below that line the discs can only
        // add outline.
        if (y <= 118 && dome > 0)
            return withAlpha(frosting, dome);
        if (inCupRim || rim > 0)
            return withAlpha(outline, inCupRim ? 1 : rim);
        return Color4B{0, 0, 0, 0};
    });
}

Texture* flagTexture(Color3B colour) {
    return paint(48, 56, [=](float x, float y) {
        // A pennant pointing down: the fill reaches y 50 in the middle column and y 2 at the left
        // edge, while the outline reaches 56 and 8.
        bool inside = y < 50 - std::fabs(x - 24) * 2 && y > 2;
        bool edge = y < 56 - std::fabs(x - 24) * 2 && y > 0;
        if (inside)
            return withAlpha(colour, 1);
        if (edge)
            return withAlpha({92, 54, 64}, 1);
        return Color4B{0, 0, 0, 0};
    });
}

// A sideways list of the flavor pictures; a tap on one makes the cupcake jump.
// Ownership: a child of the demo layer; it is its table's data source and delegate.
class FlavorStrip : public Node, public TableViewDataSource, public TableViewDelegate {
  public:
    static FlavorStrip* create(const Size& size, Sprite* cupcake) {
        auto* strip = new FlavorStrip();
        strip->cupcake_ = cupcake;
        strip->init();
        // The table asks the strip for cells during this call, so the strip must already be able
        // to answer; cellAt() needs none of its fields.
        TableView* table = TableView::create(strip, size);
        table->setDirection(ScrollView::Direction::Horizontal);
        table->setDelegate(strip);
        strip->addChild(table);
        strip->autorelease();
        return strip;
    }
    Size cellSizeAt(TableView*, int) override { return {200, 240}; }
    // Matches the list of names in cellAt(). A larger count would start the names again through
    // the modulo there: index 13 would show the second one.
    int numberOfCells(TableView*) override { return 12; }
    TableViewCell* cellAt(TableView* table, int index) override {
        static const char* const names[] = {"StrawberryShortake",
                                            "Brownie",
                                            "Yellow",
                                            "CandyApple",
                                            "Carrot",
                                            "Cherry",
                                            "ChocolateChunk",
                                            "ChocolatePeanut",
                                            "OrangeDream",
                                            "Pumpkin",
                                            "RedVelvet",
                                            "VanillaCream"};
        TableViewCell* cell = table->dequeueCell();
        if (!cell)
            cell = TableViewCell::create();
        // A recycled cell still holds the picture of its former index, which would otherwise stay
        // under the new one.
        cell->removeAllChildren();
        std::string name = names[index % 12];
        ImageView* picture = ImageView::create("flavor/" + name + "/" + name + ".png");
        picture->setPosition(100, 120);
        cell->addChild(picture);
        return cell;
    }
    void cellTouched(TableView*, TableViewCell* cell) override {
        log("demo: flavor %d tapped", cell->getIndex());
        cupcake_->runAction(JumpBy::create(0.5f, {0, 0}, 60, 1));
    }

  private:
    Sprite* cupcake_ = nullptr;  // a sibling in the demo layer
};

// A sound-switch-like button that pauses and resumes the cupcake, and the flavor strip.
void addWidgets(Layer* layer, Sprite* cupcake) {
    Size size = layer->getContentSize();
    Button* toggle = Button::create("start/btn_sound.png");
    toggle->setPosition(80, size.height - 140);
    toggle->setTouchCallback([toggle, cupcake](Ref*, TouchEventType type) {
        // Acts only when the touch ends, so one press switches once instead of at every phase of
        // the touch.
        if (type != TouchEventType::Ended)
            return;
        // The state is read from the cupcake itself, so the button keeps no flag that could
        // disagree with it.
        bool pausing = !cupcake->isPaused();
        if (pausing) {
            cupcake->pause();
        } else {
            cupcake->resume();
        }
        toggle->setNormalPicture(pausing ? "start/btn_sound_h.png" : "start/btn_sound.png");
    });
    layer->addChild(toggle, 20);
    // 40 less than the layer's width, placed at x 20, leaves a margin of 20 on both sides.
    FlavorStrip* strip = FlavorStrip::create({size.width - 40, 240}, cupcake);
    strip->setPosition(20, 40);
    layer->addChild(strip, 10);
}

}  // namespace

Scene* DemoLayer::scene() {
    Scene* scene = Scene::create();
    // If the layer can't be made, the caller still gets a scene, but an empty one.
    if (DemoLayer* layer = create())
        scene->addChild(layer);
    return scene;
}

DemoLayer* DemoLayer::create() {
    return makeAutoreleased<DemoLayer>();
}

bool DemoLayer::init() {
    if (!Layer::init())
        return false;
    Size size = getContentSize();
    addChild(ColorLayer::create({255, 240, 214, 255}, size.width, size.height), -1);
    addBunting();
    addCupcake();
    // Must follow addCupcake(), which sets the pointer that the button and the strip store.
    addWidgets(this, cupcake_);
    return true;
}

void DemoLayer::addBunting() {
    Size size = getContentSize();
    const Color3B colours[] = {{255, 150, 180}, {140, 210, 240}, {255, 215, 110}, {170, 225, 150}};
    // The extra flag covers what the division drops: a width of 700 gives 10 + 1 flags, the last
    // one centred at x 672.
    int count = static_cast<int>(size.width / 64) + 1;
    for (int i = 0; i < count; ++i) {
        Sprite* flag = Sprite::createWithTexture(flagTexture(colours[i % 4]));
        // Anchored at the middle of its top edge, so the flag swings as if hung there.
        flag->setAnchorPoint({0.5f, 1});
        flag->setPosition(32.f + 64.f * static_cast<float>(i), size.height - 20);
        addChild(flag);
        // The delay is part of the repeated sequence, so a round lasts from 1.2 to 1.6 seconds
        // depending on the flag, and neighbours drift in and out of step.
        flag->runAction(RepeatForever::create(
            Sequence::create({DelayTime::create(0.1f * static_cast<float>(i % 5)),
                              RotateTo::create(0.6f, 8), RotateTo::create(0.6f, -8)})));
    }
}

void DemoLayer::addCupcake() {
    Size size = getContentSize();
    cupcake_ = Sprite::createWithTexture(cupcakeTexture());
    // Starts 400 above its resting place; the first move below takes back exactly that much, so
    // change both together.
    cupcake_->setPosition(size.width / 2, size.height / 2 + 400);
    addChild(cupcake_);
    // Drops in and bounces, then breathes.
    cupcake_->runAction(Sequence::create(
        {MoveBy::create(1, {0, -400}), JumpBy::create(1, {0, 0}, 40, 2), CallFunc::create([this] {
             // An endless action has no end for a sequence to reach, so it is started separately
             // once the drop and the bounces are over.
             cupcake_->runAction(RepeatForever::create(
                 Sequence::create({ScaleTo::create(0.5f, 1.1f), ScaleTo::create(0.5f, 1.0f)})));
         })}));

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and only a claimed touch reaches onTouchEnded. The test
    // runs in the cupcake's own space, so the touch area follows its jumps and scaling.
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        Vec2 local = cupcake_->convertTouchToNodeSpace(touch);
        Size s = cupcake_->getContentSize();
        return Rect(0, 0, s.width, s.height).containsPoint(local);
    };
    listener->onTouchEnded = [this](Touch*, Event*) {
        ++taps_;
        log("demo: cupcake tapped %d times", taps_);
        const Color3B tints[] = {
            {255, 255, 255}, {255, 220, 160}, {200, 255, 200}, {210, 220, 255}};
        // The count has already gone up, so the first tap gives the second tint and every fourth
        // tap returns to white.
        cupcake_->setColor(tints[taps_ % 4]);
        cupcake_->runAction(JumpBy::create(0.5f, {0, 0}, 60, 1));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          cupcake_);
}

bool DemoApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    // A view the director already has is kept; launching fails only if there is still none after
    // this.
    if (!director->getOpenGLView())
        director->setOpenGLView(View::create("Cupcake Kitchen"));
    View* view = director->getOpenGLView();
    if (!view)
        return false;
    Size frame = view->getFrameSize();
    // Widen the design space to the window's shape around a 640 x 960 middle.
    float scale = std::min(frame.width / 640, frame.height / 960);
    // The smaller ratio keeps the whole middle area visible and the other side grows: a 1280 x 960
    // window has scale 1 and a design size of 1280 x 960, while 1080 x 1920 has scale 1.6875 and
    // about 640 x 1138.
    view->setDesignResolutionSize(frame.width / scale, frame.height / scale,
                                  ResolutionPolicy::ShowAll);
    director->setAnimationInterval(1.0 / 60);
    // The layer is laid out once, while the scene is built, so a design size set after this would
    // not move its children.
    director->runWithScene(DemoLayer::scene());
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
}

void DemoApplication::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
}

}  // namespace host
