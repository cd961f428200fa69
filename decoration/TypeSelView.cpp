/*
 * Builds the icon strip from the shared catalogue and turns taps on it into a choice of type. The
 * table asks this class for its cells; a tap toggles the icon under it, records the choice,
 * updates the catalogue and only then calls the delegate. The record has two halves: chosenBtnTag_
 * outlives the cells and lets a rebuilt one regain its highlight, while chosenTypeSprite_ points
 * into a cell and is looked up among the shown cells before its highlight is cleared.
 */
#include "decoration/TypeSelView.h"

#include <algorithm>

#include "decoration/MakeConfig.h"
#include "decoration/TypeSprite.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/ui/TableViewCell.h"

using namespace engine;

namespace {

// The highlighted icon of the running selector, or null. Not retained: it is a
// child of one of the selector's cells, so it is only trusted while it is found
// in a cell the table still shows.
TypeSprite* chosenTypeSprite_ = nullptr;

}  // namespace

TypeSelView* TypeSelView::create(int mode) {
    return makeAutoreleased<TypeSelView>(mode);
}

bool TypeSelView::init(int mode) {
    if (!Node::init())
        return false;
    busy_ = false;
    mode_ = mode;
    return initWithTableView();
}

bool TypeSelView::initWithTableView() {
    chosenBtnTag_ = 0;
    // The variable outlives any one selector, so an icon of an earlier strip is forgotten here.
    chosenTypeSprite_ = nullptr;
    MakeConfig* config = MakeConfig::getInstance();
    config->loadTypeSelConfig("MakeTypesConfig.plist");
    typeArray_ = config->getTypeArray();

    RETableView* table = RETableView::create(this, kTableSize);
    if (!table)
        return false;
    setTypeSelTableView(table);
    table->setPosition(kTablePosition);
    table->setDelegate(static_cast<RETableViewDelegate*>(this));
    table->setDirection(ScrollView::Direction::Horizontal);
    table->reloadData();
    table->setFillOrder(TableView::FillOrder::TopDown);
    addChild(table);
    return true;
}

TypeSprite* TypeSelView::getChosenTypeSprite() {
    return chosenTypeSprite_;
}

void TypeSelView::resetTypeSelView() {
    busy_ = false;
    if (TypeSprite* chosen = shownChosenSprite())
        chosen->setHighlighted(false);
    chosenTypeSprite_ = nullptr;
    chosenBtnTag_ = 0;
}

void TypeSelView::fitRoom(float room) {
    if (!typeSelTableView_)
        return;
    // With five types the strip needs 5 * 152 = 760 units: a room of 800 gives a view 760 wide, a
    // room of 700 leaves it at 638.4 and scrolling.
    float whole = kCellSize.width * static_cast<float>(numberOfCells(typeSelTableView_));
    typeSelTableView_->setViewSize({room >= whole ? whole : kTableSize.width, kTableSize.height});
    typeSelTableView_->reloadData();
}

Size TypeSelView::cellSizeAt(TableView*, int) {
    return kCellSize;
}

int TypeSelView::numberOfCells(TableView*) {
    // A mode_ beyond the type count gives an empty strip, not a negative count.
    return std::max(0, MakeConfig::getInstance()->getTypeCount() - mode_);
}

TableViewCell* TypeSelView::cellAt(TableView*, int index) {
    MakeConfig* config = MakeConfig::getInstance();
    config->loadTypeAtIdx(index + mode_);
    String* iconName = config->getTypeIconName();
    log("chosenBtnTag_%d", chosenBtnTag_);

    TableViewCell* cell = TableViewCell::create();
    TypeSprite* icon = iconName ? TypeSprite::create(iconName->c_str()) : nullptr;
    if (!icon)
        return cell;  // no icon for this type: the cell stays empty
    icon->setAnchorPoint({0, 0});
    icon->setPosition(0, 0);
    cell->addChild(icon, 10, kFirstIconTag + index);
    // A rebuilt cell holds a fresh, unselected icon, so one toggle highlights it. The pointer
    // moves to it, as the icon it replaces may be gone.
    if (chosenBtnTag_ == kFirstIconTag + index) {
        icon->setHighlighted(true);
        chosenTypeSprite_ = icon;
    }
    return cell;
}

void TypeSelView::cellTouched(TableView*, TableViewCell*) {}

TypeSprite* TypeSelView::iconIn(TableViewCell* cell) const {
    if (!cell)
        return nullptr;
    return dynamic_cast<TypeSprite*>(cell->getChildByTag(kFirstIconTag + cell->getIndex()));
}

TypeSprite* TypeSelView::shownChosenSprite() const {
    if (!chosenTypeSprite_ || !typeSelTableView_)
        return nullptr;
    // Only addresses are compared: the remembered icon may have gone with its cell, so it must not
    // be dereferenced until a shown cell yields the same pointer.
    for (int index = 0; index < typeSelTableView_->getNumberOfCells(); ++index) {
        TypeSprite* icon = iconIn(typeSelTableView_->getCell(index));
        if (icon && icon == chosenTypeSprite_)
            return icon;
    }
    return nullptr;
}

void TypeSelView::startBusy() {
    busy_ = true;
    runAction(Sequence::create(
        {DelayTime::create(kBusySeconds), CallFunc::create([this] { busy_ = false; })}));
}

void TypeSelView::tableCellTouchedWithTouch(TableView*, TableViewCell* cell, Touch* touch, Event*) {
    if (busy_)
        return;
    startBusy();
    // The delegate may take the selector off the stage; it stays alive to the end of the frame.
    retain();
    autorelease();

    TypeSprite* icon = iconIn(cell);
    Vec2 point = cell->convertToNodeSpace(touch->getLocation());
    if (!icon || !icon->getBoundingBox().containsPoint(point))
        return;

    TypeSprite* previous = shownChosenSprite();
    // The tapped icon itself is left alone here: setHighlighted(true) toggles, so clearing it
    // first would select it again and a second tap could never un-choose it.
    if (previous && previous != icon)
        previous->setHighlighted(false);
    icon->setHighlighted(true);
    if (icon->getSelected()) {
        chosenBtnTag_ = icon->getTag();
        chosenTypeSprite_ = icon;
        // The tag leads back to the type: with mode_ 0, tag 217 is type 2. This comes before
        // showUnitView(), which expects the catalogue to be on the chosen type.
        MakeConfig::getInstance()->setTypeName(chosenBtnTag_ - kFirstIconTag + mode_);
        if (delegate_)
            delegate_->showUnitView();
    } else {
        chosenBtnTag_ = 0;
        chosenTypeSprite_ = nullptr;
        if (delegate_)
            delegate_->removeUnitView();
    }
}
