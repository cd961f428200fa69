#pragma once

#include "core/Config.h"
#include "engine/base/String.h"
#include "engine/base/Vector.h"
#include "engine/ui/TableViewDataSource.h"
#include "ui/BaseLayer.h"
#include "ui/RETableView.h"
#include "ui/RETableViewDelegate.h"

namespace engine {
class Scene;
}

// The first step of a round: each flavor as a picture on the shelves of a
// vertically scrolling list, three a shelf. A tap on a picture stores that
// flavor in GameMaster and goes on to mixing. Right after the screen starts,
// the list runs down to its last shelf and back up once, to show there is more.
// None of the button bar is shown; the back key asks to start over.
// Ownership: tableView_ is a child of the screen; the screen is the table's
// data source and delegate, and owns the flavors' picture paths.
class FlavorPickLayer : public BaseLayer,
                        public RETableViewDelegate,
                        public engine::TableViewDataSource {
  public:
    static constexpr int kFlavorsPerRow = 3;
    static constexpr int kTableTag = 220;  // the shelves' table
    static constexpr const char* kChooseSound = "sound/flavor.mp3";
    // One shelf for every three flavors (the last may hold fewer).
    static constexpr int kRowCount = (Config::kFlavorCount + kFlavorsPerRow - 1) / kFlavorsPerRow;
    static constexpr engine::Size kTableSize{768, 1009};
    static constexpr float kTableX = -60;  // the table's left edge in the design area
    // A flavor's picture centre in its cell: column c at x kFirstFlavorX + kFlavorSpacing c,
    // kFlavorAboveShelf up (kLastRowHeight - kRowHeight more on the last shelf).
    static constexpr float kFirstFlavorX = 180;
    static constexpr float kFlavorSpacing = 209;
    static constexpr float kFlavorAboveShelf = 115;
    // The showcase scroll brings the shelves to rest this long after the screen starts.
    static constexpr float kShowcaseSeconds = 2;
    // Where the showcase scroll leaves the list: its offset, near the top of four shelves.
    static constexpr float kShowcaseRestOffsetY = -400;
    // The free height below the shelves that the hint needs to stay on screen.
    static constexpr float kHintRoom = 110;
    // Cells are 768 wide; the last shelf is 200 units taller and holds its content that much
    // higher.
    static constexpr float kRowHeight = 303;
    static constexpr float kLastRowHeight = 503;

    static engine::Scene* scene();
    static FlavorPickLayer* create();
    bool init() override;
    // Hides the next button and shows the list from its top again.
    void onEnter() override;
    void onExit() override;

    // Collects every flavor's picture; leaves GameMaster's flavor at the last one.
    void initFlavor();
    // Builds the shelves' table.
    void initFlavorSelView();

    // Table data source: kRowCount rows, the last one taller; cells built anew on every request.
    engine::Size cellSizeAt(engine::TableView* table, int index) override;
    int numberOfCells(engine::TableView* table) override;
    engine::TableViewCell* cellAt(engine::TableView* table, int index) override;

    // Chooses the flavor whose picture lies under the touch, and goes to mixing.
    void tableCellTouchedWithTouch(engine::TableView* table, engine::TableViewCell* cell,
                                   engine::Touch* touch, engine::Event* event) override;
    // Never sent by the table; nothing to do.
    void cellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    const engine::Vector<engine::String*>& getFlavorNames() const { return flavorNames_; }

  private:
    // Runs the list down to its end and back up once (played when the screen starts).
    void runShowcaseScroll();
    void placeHint();

    RETableView* tableView_ = nullptr;
    engine::Vector<engine::String*> flavorNames_;
};
