/*
 * Shows the current type's units as a grid and reports the picture name of a tapped one. Units are
 * numbered across the whole grid, four to a row, and that number ties everything together:
 * cellAt() derives it from row and slot and stores it in the frame's tag, and the tap handler
 * rebuilds it to find the frame and then the unit's catalogue entry.
 */
#include "decoration/UnitSelView.h"

#include <string>

#include "decoration/MakeConfig.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TableViewCell.h"

using namespace engine;

namespace {

constexpr Vec2 kIconInFrame{UnitSelView::kFrameSize / 2, UnitSelView::kFrameSize / 2};

// The current type name, "" before a type was chosen.
const char* currentTypeName() {
    String* name = MakeConfig::getInstance()->getTypeName();
    return name ? name->c_str() : "";
}

}  // namespace

UnitSelView* UnitSelView::create(int mode) {
    return makeAutoreleased<UnitSelView>(mode);
}

bool UnitSelView::init(int mode) {
    if (!Node::init())
        return false;
    busy_ = false;
    addChild(Sprite::create("start/btn_frame.png"), 0);
    return initWithTableView(mode);
}

bool UnitSelView::initWithTableView(int) {
    // Comes before the table is built, since the row count and icons are read from the units
    // loaded here.
    MakeConfig::getInstance()->loadUnitSelConfig("Make12UnitsConfig.plist");
    RETableView* table = RETableView::create(this, kTableSize);
    if (!table)
        return false;
    setUnitSelTableView(table);
    table->setDelegate(static_cast<RETableViewDelegate*>(this));
    table->setDataSource(this);
    table->setPosition(kTablePosition);
    table->setDirection(ScrollView::Direction::Vertical);
    table->setFillOrder(TableView::FillOrder::TopDown);
    table->setContentOffset({0, 0}, false);
    table->reloadData();  // row 0 at the top
    addChild(table, 1);
    return true;
}

Size UnitSelView::cellSizeAt(TableView*, int) {
    return kRowSize;
}

int UnitSelView::numberOfCells(TableView*) {
    int units = MakeConfig::getInstance()->getUnitCount();
    // Rounds up so that a part-filled last row still counts: 9 units give (9 + 3) / 4 = 3 rows, 8
    // give 2.
    return units > 0 ? (units + kUnitsPerRow - 1) / kUnitsPerRow : 0;
}

Node* UnitSelView::makeSlot(int unit, int slot) const {
    MakeConfig* config = MakeConfig::getInstance();
    // Selects the unit in the shared catalogue first; the icon name read next is that of the
    // selected unit.
    config->setUnit(unit);
    String* iconName = config->getUnitIconName();

    ImageView* frame = ImageView::create("start/btn_frame1.png");
    frame->setAnchorPoint({0, 0});
    // Slots start at 0, 126, 252 and 378, which leaves 6 units between frames 120 wide.
    frame->setPosition(kSlotSpacing * static_cast<float>(slot), 0);
    if (iconName) {  // a unit without an icon name keeps an empty frame, still choosable
        std::string path =
            std::string("decoration/icon_") + currentTypeName() + "/" + iconName->value();
        ImageView* icon = ImageView::create(path);
        icon->setScale(config->getTypeIconScale());
        icon->setPosition(kIconInFrame);
        frame->addChild(icon, 10);
    }
    return frame;
}

TableViewCell* UnitSelView::cellAt(TableView*, int index) {
    TableViewCell* cell = TableViewCell::create();
    int units = MakeConfig::getInstance()->getUnitCount();
    for (int slot = 0; slot < kUnitsPerRow; ++slot) {
        int unit = kUnitsPerRow * index + slot;
        if (unit >= units)
            break;  // past the last unit: the row ends here
        // The tag counts units over the whole grid, not within the row: row 2, slot 1 is unit 9
        // with tag 224. The tap handler relies on the same sum.
        cell->addChild(makeSlot(unit, slot), 10, kFirstFrameTag + unit);
    }
    return cell;
}

void UnitSelView::cellTouched(TableView*, TableViewCell*) {}

void UnitSelView::startBusy() {
    busy_ = true;
    runAction(Sequence::create(
        {DelayTime::create(kBusySeconds), CallFunc::create([this] { busy_ = false; })}));
}

void UnitSelView::tableCellTouchedWithTouch(TableView*, TableViewCell* cell, Touch* touch, Event*) {
    if (busy_)
        return;
    startBusy();
    // The delegate may take the panel off the stage; it stays alive to the end of the frame.
    retain();
    autorelease();

    // The frames are children of the cell, so their bounding boxes can only be compared with a
    // point in the cell's own space.
    Vec2 point = cell->convertToNodeSpace(touch->getLocation());
    int row = cell->getIndex();
    for (int slot = 0; slot < kUnitsPerRow; ++slot) {
        int unit = kUnitsPerRow * row + slot;
        // A short last row has no frame for its missing slots; they are passed over like a frame
        // the touch missed.
        Node* frame = cell->getChildByTag(kFirstFrameTag + unit);
        if (!frame || !frame->getBoundingBox().containsPoint(point))
            continue;
        // The entry is looked up by number, without setUnit(), so a tap leaves the catalogue's
        // selected unit as it was. A unit with no "ImageName" is hit but not reported.
        Array* units = MakeConfig::getInstance()->getUnitArrayAtIdx();
        auto* entry = units ? dynamic_cast<Dictionary*>(units->objectAtIndex(unit)) : nullptr;
        String* imageName = entry ? entry->stringForKey("ImageName") : nullptr;
        if (imageName && delegate_)
            delegate_->unitSelected(imageName->c_str());
        return;
    }
}
