#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/EffectLoop.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {
class RenderTarget;
class Touch;
}  // namespace engine

// Free lines drawn with a finger over the whole design area, in a chosen
// colour and width: round dabs a quarter of the width apart along every move,
// so a line stays whole however fast the finger goes. Each finger draws a line
// of its own. Lines are kept as points, so one can be taken back by drawing
// the others again; the canvas is made at the first line.
// Ownership: a child of the composition's eat layer (lines are bitten with the
// cupcake); the canvas and the dab sprite are retained (the canvas is a child
// while it exists); the listener is registered for this node while open.
class PenCanvas : public engine::Node {
  public:
    static constexpr engine::Size kArea{640, 960};  // the design area
    static constexpr const char* kDrawSound = "sound/squish.mp3";

    // The width of pen unit picture `name` ("pen_small.png" ...; 0 for another name).
    static float widthOf(const std::string& name);

    // A line as drawn: its colour, width and points (design coordinates).
    struct Line {
        int id = 0;
        engine::Color3B colour;
        float width = 0;
        std::vector<engine::Vec2> points;
    };

    static PenCanvas* create();
    bool init() override;
    void onExit() override;

    // Touches draw from now on, `width` design units wide in `colour`.
    void open(float width, engine::Color3B colour);
    // Touches no longer draw (a line being drawn ends).
    void close();
    bool isOpen() const { return open_; }
    void setColour(engine::Color3B colour) { colour_ = colour; }
    void setWidth(float width) { width_ = width; }
    engine::Color3B getColour() const { return colour_; }
    float getWidth() const { return width_; }

    // Called with the id of each new line, when its finger goes down.
    void setLineStarted(std::function<void(int)> started) { lineStarted_ = std::move(started); }
    // Takes line `id` away (nothing when there is none).
    void removeLine(int id);
    // Takes every line away.
    void clear();
    // Takes every line away and returns them, to be put back with putLines().
    std::vector<Line> takeLines();
    // Shows `lines` in place of the lines there are.
    void putLines(std::vector<Line> lines);
    size_t lineCount() const { return lines_.size(); }
    // The lines there are, oldest first.
    const std::vector<Line>& getLines() const { return lines_; }
    // The canvas the lines are in (null before the first line).
    engine::RenderTarget* getCanvas() const { return canvas_.get(); }

  private:
    bool touchBegan(engine::Touch* touch);
    void touchMoved(engine::Touch* touch);
    void touchEnded(engine::Touch* touch);
    // Draws `line` from point `from` on (the first point alone as a dot).
    void draw(const Line& line, size_t from);
    void redraw();
    bool ensureCanvas();
    Line* lineOf(engine::Touch* touch);

    engine::RefPtr<engine::RenderTarget> canvas_;
    engine::RefPtr<engine::Sprite> dab_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    std::vector<Line> lines_;
    std::map<int, int> drawing_;  // touch id -> line id
    std::function<void(int)> lineStarted_;
    EffectLoop sound_{kDrawSound};
    engine::Color3B colour_;
    float width_ = 0;
    int nextId_ = 1;
    bool open_ = false;
};
