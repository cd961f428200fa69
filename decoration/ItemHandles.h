#pragma once

#include <array>
#include <functional>

#include "decoration/ItemPose.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"

// The smaller, turn and bigger handles shown beside a placed item after a tap
// on it: the one-finger way to resize and turn a sticker. Each press changes
// the item by one step and reports the pose it had before, for undo. A touch
// anywhere but on the handles or the item puts them away.
// Ownership: a child of the composition, placed at its origin; the buttons are
// children; the item is retained while the handles are shown for it; the
// listener is retained and registered while on the stage.
class ItemHandles : public engine::Node {
  public:
    enum class Handle { Smaller, Turn, Bigger };
    static constexpr float kGrowFactor = 1.25f;
    static constexpr float kTurnStep = 30;  // degrees, clockwise
    // Centre-to-centre distance of the buttons, and their gap to the item.
    static constexpr float kSpacing = 110;
    static constexpr float kGap = 50;
    static constexpr const char* kPressSound = "sound/pop_up.mp3";

    static ItemHandles* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Shows the handles beside `item` (a node of the same scene).
    void showFor(engine::Node* item);
    void hide();
    // The item they are shown for (null while hidden).
    engine::Node* getItem() const { return item_.get(); }
    engine::Button* getButton(Handle handle) const {
        return buttons_[static_cast<size_t>(handle)];
    }
    // Places the handles beside their item again (after it moved or changed).
    void follow();
    // Called after a press changed `item`, with the pose it had before.
    void setChanged(std::function<void(engine::Node* item, const ItemPose& before)> changed) {
        changed_ = std::move(changed);
    }
    // The pose a press of `handle` gives an item in `pose`.
    static ItemPose pressed(Handle handle, ItemPose pose);

  private:
    void press(Handle handle);
    bool isOnHandlesOrItem(const engine::Vec2& location) const;

    std::array<engine::Button*, 3> buttons_{};
    engine::RefPtr<engine::Node> item_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> awayListener_;
    std::function<void(engine::Node*, const ItemPose&)> changed_;
};
