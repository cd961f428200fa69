#pragma once

#include "decoration/TypeSelViewDelegate.h"
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/ui/TableViewDataSource.h"
#include "ui/RETableView.h"
#include "ui/RETableViewDelegate.h"

class TypeSprite;

// The strip of decoration type icons at the top of the decoration screen, one
// icon per cell of a sideways-scrolling table. Tapping an icon highlights it,
// makes its type the catalogue's current type and asks the delegate to show
// the units; tapping the highlighted icon again un-highlights it and asks the
// delegate to remove them. After every tap, hit or not, taps are ignored for
// 0.2 s. A drag scrolls the strip and chooses nothing.
//
// The strip hangs below the selector's origin: its top edge is 13 units under it.
// Ownership: the table is a child of the selector; the selector is the table's
// data source and delegate. The type list is retained. The delegate is not
// owned. The highlighted icon is remembered in a file-level variable, one
// selector being alive at a time; it belongs to a cell of the table.
class TypeSelView : public engine::Node,
                    public RETableViewDelegate,
                    public engine::TableViewDataSource {
  public:
    static constexpr int kFirstIconTag = 215;
    static constexpr float kBusySeconds = 0.2f;
    static constexpr engine::Size kTableSize{638.4f, 133};
    static constexpr engine::Size kCellSize{152, 133};
    static constexpr engine::Vec2 kTablePosition{0, -146};

    // A selector of the catalogue's types from type `mode` on (the screen passes 0); null on
    // failure.
    static TypeSelView* create(int mode);
    bool init(int mode);
    using engine::Node::init;
    // Loads the type list and builds the table of icons.
    bool initWithTableView();

    // Widens the strip to show every icon whole when `room` (the width from its left
    // edge to the screen's right edge) holds them all; else it keeps the design
    // area's width and scrolls.
    void fitRoom(float room);

    // Sets the listener told about chosen and un-chosen types (not owned).
    void setDelegate(TypeSelViewDelegate* delegate) { delegate_ = delegate; }
    TypeSelViewDelegate* getDelegate() const { return delegate_; }
    // Back to no type chosen, without telling the delegate; taps are accepted again at once.
    void resetTypeSelView();

    // The icon strip.
    virtual RETableView* getTypeSelTableView() const { return typeSelTableView_; }
    virtual void setTypeSelTableView(RETableView* table) { typeSelTableView_ = table; }

    // Table data source: a cell of 152 x 133 for each type, each a new cell holding its icon.
    engine::Size cellSizeAt(engine::TableView* table, int index) override;
    int numberOfCells(engine::TableView* table) override;
    engine::TableViewCell* cellAt(engine::TableView* table, int index) override;
    // Never sent by the table; nothing to do.
    void cellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    // Chooses or un-chooses the type whose icon lies under the touch.
    void tableCellTouchedWithTouch(engine::TableView* table, engine::TableViewCell* cell,
                                   engine::Touch* touch, engine::Event* event) override;

    // Whether taps are being ignored (for 0.2 s after a tap).
    bool isBusy() const { return busy_; }
    // The highlighted icon, or null.
    static TypeSprite* getChosenTypeSprite();

    TypeSelView() = default;

  private:
    // The icon of a cell of this table that is the highlighted icon, or null
    // (the remembered icon may belong to a cell that was dropped since).
    TypeSprite* shownChosenSprite() const;
    // The icon in `cell`, or null.
    TypeSprite* iconIn(engine::TableViewCell* cell) const;
    // Ignores taps for a moment.
    void startBusy();

    RETableView* typeSelTableView_ = nullptr;
    engine::RefPtr<engine::Array> typeArray_;
    int chosenBtnTag_ = 0;
    int mode_ = 0;
    TypeSelViewDelegate* delegate_ = nullptr;
    bool busy_ = false;
};
