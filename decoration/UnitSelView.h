#pragma once

#include "decoration/UnitSelViewDelegate.h"
#include "engine/scene/Node.h"
#include "engine/ui/TableViewDataSource.h"
#include "ui/RETableView.h"
#include "ui/RETableViewDelegate.h"

// The panel of the current decoration type's units: a framed picture with a
// vertically scrolling grid inside, four framed icons a row. Tapping an icon
// tells the delegate the unit's picture name ("ImageName"); after every tap,
// hit or not, taps are ignored for 0.1 s. A drag scrolls and chooses nothing.
//
// The panel is centred on its origin. Its content is read from the catalogue
// when it is built and does not follow later changes of the current type.
// Ownership: the panel picture and the table are children of the view; the view
// is the table's data source and delegate. The delegate is not owned.
class UnitSelView : public engine::Node,
                    public RETableViewDelegate,
                    public engine::TableViewDataSource {
  public:
    static constexpr int kUnitsPerRow = 4;
    static constexpr int kFirstFrameTag = 215;
    static constexpr float kBusySeconds = 0.1f;
    static constexpr engine::Size kTableSize{624, 500.8f};
    static constexpr engine::Size kRowSize{106, 116};
    static constexpr engine::Vec2 kTablePosition{-247, -242};
    static constexpr float kSlotSpacing = 126;
    static constexpr float kFrameSize = 120;           // a unit's square frame
    static constexpr engine::Vec2 kPanelAt{320, 480};  // the panel's centre in the design area

    // A panel of the current type's units (the argument is not used; the screen passes 0).
    static UnitSelView* create(int mode);
    bool init(int mode);
    using engine::Node::init;
    // Loads the current type's units and builds the grid.
    bool initWithTableView(int mode);

    // Sets the listener told about tapped units (not owned).
    void setDelegate(UnitSelViewDelegate* delegate) { delegate_ = delegate; }
    UnitSelViewDelegate* getDelegate() const { return delegate_; }

    // The grid.
    virtual RETableView* getUnitSelTableView() const { return unitSelTableView_; }
    virtual void setUnitSelTableView(RETableView* table) { unitSelTableView_ = table; }

    // Table data source: one 116-unit row per four units, each a new cell of framed icons.
    engine::Size cellSizeAt(engine::TableView* table, int index) override;
    int numberOfCells(engine::TableView* table) override;
    engine::TableViewCell* cellAt(engine::TableView* table, int index) override;
    // Never sent by the table; nothing to do.
    void cellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    // Reports the unit whose frame lies under the touch.
    void tableCellTouchedWithTouch(engine::TableView* table, engine::TableViewCell* cell,
                                   engine::Touch* touch, engine::Event* event) override;

    // Whether taps are being ignored (for 0.1 s after a tap).
    bool isBusy() const { return busy_; }

    UnitSelView() = default;

  private:
    // Ignores taps for a moment.
    void startBusy();
    // The framed icon of unit `unit` of the current type, in slot `slot` of a row.
    engine::Node* makeSlot(int unit, int slot) const;

    RETableView* unitSelTableView_ = nullptr;
    UnitSelViewDelegate* delegate_ = nullptr;
    bool busy_ = false;
};
