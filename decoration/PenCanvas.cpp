/*
 * Draws freehand lines by stamping one round of dabs after another into an off-screen canvas,
 * while keeping each line as points, colour and width. The stored lines are the truth and the
 * canvas only a picture of them: a touch adds points and stamps the new stretch, but taking lines
 * away or putting them back means wiping the canvas and stamping all lines again. Between open()
 * and close() several fingers can draw at once, each tied to its line by id.
 */
#include "decoration/PenCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTarget.h"

using namespace engine;

namespace {

constexpr const char* kDabPicture = "decoration/pen/pen_medium.png";
// Dabs this fraction of the width apart make a smooth edge.
constexpr float kDabSpacing = 0.25f;
// When the cap applies, draw() spreads the dabs evenly over the longer stretch, so the line still
// reaches its end point.
constexpr size_t kMaxDabsPerMove = 4096;

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

}  // namespace

// An unknown name gives 0, a width with which touchBegan() refuses to draw.
float PenCanvas::widthOf(const std::string& name) {
    if (name == "pen_small.png")
        return 8;
    if (name == "pen_medium.png")
        return 18;
    if (name == "pen_big.png")
        return 34;
    return 0;
}

PenCanvas* PenCanvas::create() {
    return makeAutoreleased<PenCanvas>();
}

bool PenCanvas::init() {
    if (!Node::init())
        return false;
    dab_ = Sprite::create(kDabPicture);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch); };
    listener_->onTouchCancelled = listener_->onTouchEnded;
    return true;
}

void PenCanvas::onExit() {
    sound_.stop();
    drawing_.clear();
    Node::onExit();
}

// May be called again while open to change tool: lines already begun keep the width and colour
// copied into them.
void PenCanvas::open(float width, Color3B colour) {
    width_ = width;
    colour_ = colour;
    open_ = true;
    if (!listener_->isRegistered())
        dispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

// Fingers still down are forgotten, so their lines stop growing, but what they drew stays.
void PenCanvas::close() {
    open_ = false;
    dispatcher()->removeEventListener(listener_.get());
    drawing_.clear();
    sound_.stop();
}

// Made on first need; after a failure the next call tries again.
bool PenCanvas::ensureCanvas() {
    if (canvas_)
        return true;
    canvas_ = RenderTarget::create(static_cast<int>(kArea.width), static_cast<int>(kArea.height));
    if (!canvas_)
        return false;
    canvas_->setPosition(kArea.width / 2, kArea.height / 2);
    addChild(canvas_.get());
    return true;
}

bool PenCanvas::touchBegan(Touch* touch) {
    Rect screen(Vec2(), Director::getInstance()->getVisibleSize());
    // ensureCanvas() comes last so that a refused touch never creates the canvas.
    if (!open_ || width_ <= 0 || !screen.containsPoint(touch->getLocation()) || !ensureCanvas())
        return false;
    Line line{nextId_++, colour_, width_, {convertToNodeSpace(touch->getLocation())}};
    lines_.push_back(line);
    drawing_[touch->getID()] = line.id;
    draw(lines_.back(), 0);
    sound_.hold();
    if (lineStarted_)
        lineStarted_(line.id);
    return true;
}

// The pointer goes into lines_, so it holds only until lines are added or removed; that is why
// drawing_ keeps ids.
PenCanvas::Line* PenCanvas::lineOf(Touch* touch) {
    auto found = drawing_.find(touch->getID());
    if (found == drawing_.end())
        return nullptr;
    for (Line& line : lines_)
        if (line.id == found->second)
            return &line;
    return nullptr;
}

void PenCanvas::touchMoved(Touch* touch) {
    Line* line = lineOf(touch);
    if (!line)
        return;
    line->points.push_back(convertToNodeSpace(touch->getLocation()));
    // Size minus 2 is the point before the new one, already stamped, so only the new stretch is
    // drawn.
    draw(*line, line->points.size() - 2);
}

void PenCanvas::touchEnded(Touch* touch) {
    // Nothing is erased if removeLine() or clear() already dropped this finger, and its sound is
    // then not released twice.
    if (drawing_.erase(touch->getID()))
        sound_.release();
}

// Stamps the line from point `from` on; that point itself gets a dab only when it is the first.
void PenCanvas::draw(const Line& line, size_t from) {
    if (!canvas_ || line.points.empty())
        return;
    dab_->setScale(line.width / std::max(dab_->getContentSize().width, 1.f));
    dab_->setColor(line.colour);
    Renderer* renderer = Director::getInstance()->getRenderer();
    canvas_->begin();
    auto dabAt = [&](const Vec2& p) {
        dab_->setPosition(p);
        dab_->visit(renderer);
    };
    if (from == 0)
        dabAt(line.points[0]);
    float step = std::max(line.width * kDabSpacing, 1.f);
    for (size_t i = from + 1; i < line.points.size(); ++i) {
        Vec2 a = line.points[i - 1], b = line.points[i];
        float length = a.distance(b);
        // Width 18 gives a step of 4.5, so a move of 20 takes 5 dabs, 4 apart. A move of no length
        // takes none, which also avoids dividing by zero below.
        size_t dabs = std::min(static_cast<size_t>(std::ceil(length / step)), kMaxDabsPerMove);
        for (size_t d = 1; d <= dabs; ++d)
            dabAt(a + (b - a) * (static_cast<float>(d) / static_cast<float>(dabs)));
    }
    canvas_->end();
    renderer->flush();
}

// Lines may overlap, so one cannot be wiped out alone; stamping in stored order keeps later lines
// on top.
void PenCanvas::redraw() {
    if (!canvas_)
        return;
    canvas_->beginWithClear(0, 0, 0, 0);
    canvas_->end();
    Director::getInstance()->getRenderer()->flush();
    for (const Line& line : lines_)
        draw(line, 0);
}

void PenCanvas::removeLine(int id) {
    auto found = std::find_if(lines_.begin(), lines_.end(),
                              [id](const Line& line) { return line.id == id; });
    if (found == lines_.end())
        return;
    lines_.erase(found);
    // A finger may still be drawing the removed line; its later moves then find no line.
    for (auto it = drawing_.begin(); it != drawing_.end();) {
        if (it->second != id) {
            ++it;
            continue;
        }
        it = drawing_.erase(it);
        sound_.release();
    }
    redraw();
}

void PenCanvas::clear() {
    lines_.clear();
    drawing_.clear();
    sound_.stop();
    redraw();
}

std::vector<PenCanvas::Line> PenCanvas::takeLines() {
    std::vector<Line> lines = std::move(lines_);
    // Leaves lines_ properly empty after the move and wipes the canvas; nextId_ runs on.
    clear();
    return lines;
}

void PenCanvas::putLines(std::vector<Line> lines) {
    // Without a canvas the present lines stay as they are; an empty list needs none.
    if (!lines.empty() && !ensureCanvas())
        return;
    lines_ = std::move(lines);
    // New lines never take the id of one put back, which undo may take away.
    for (const Line& line : lines_)
        nextId_ = std::max(nextId_, line.id + 1);
    drawing_.clear();
    sound_.stop();
    redraw();
}
