#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

// The column of colour dots beside the cupcake while a frosting can be
// painted: the frosting's own look at the top, then its eight colours. A tap
// on a dot chooses it; the chosen dot stands out bigger with a white ring.
// Ownership: a child of the decoration screen; the dots and the ring are
// children; its touch listener is registered for the row itself.
class ColourRow : public engine::Node {
  public:
    static constexpr engine::Vec2 kFirstDot{50, 790};  // design units, the top dot
    static constexpr float kSpacing = 66;               // from one dot down to the next
    // A tap this close to a dot's centre, across and along the row, chooses it.
    static constexpr engine::Size kTouchSize{100, 66};
    static constexpr float kChosenScale = 1.2f;

    static ColourRow* create();
    bool init() override;

    // Shows the dots for frosting picture `frosting` (its own look on the first).
    void showFor(const std::string& frosting);
    // Marks dot `index` chosen.
    void setChosen(int index);
    int getChosen() const { return chosen_; }
    // Called with the index of a tapped dot.
    void setTapped(std::function<void(int)> tapped) { tapped_ = std::move(tapped); }
    // The centre of dot `index`, in world space.
    engine::Vec2 dotCentre(int index) const;

  private:
    // Sizes every dot to the row, the chosen one bigger with the ring behind it.
    void fitDots();
    // The dot under world point `location`, or -1.
    int dotAt(const engine::Vec2& location) const;

    std::vector<engine::Sprite*> dots_;
    engine::Sprite* ring_ = nullptr;
    std::string frosting_;
    int chosen_ = 0;
    int pressed_ = -1;  // the dot the finger went down on
    std::function<void(int)> tapped_;
};
