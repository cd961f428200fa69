/*
 * Shows the flavors as a table of shelves and turns a tap on a picture into the round's flavor.
 * The picture paths are collected first, then the table builds its cells from them on request, and
 * a short scroll shows that the list goes on. Each picture is tagged with its flavor's number,
 * which is how a touch finds its way back from picture to flavor.
 */
#include "screens/FlavorPickLayer.h"

#include "core/Config.h"
#include "core/GameMaster.h"
#include "core/SoundEffect.h"
#include "core/Texts.h"
#include "core/VisibleRect.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableViewCell.h"

using namespace engine;

namespace {

// Where the shelf and the pictures sit in a cell.
constexpr float kShelfX = 384;

}  // namespace

Scene* FlavorPickLayer::scene() {
    return Scene::createWithLayer<FlavorPickLayer>();
}

FlavorPickLayer* FlavorPickLayer::create() {
    return makeAutoreleased<FlavorPickLayer>();
}

bool FlavorPickLayer::init() {
    if (!BaseLayer::init())
        return false;
    setBackground("start/background.jpg");
    setHint(texts::kChooseCupcakeHint);
    // Has to come before the table is built: reloading asks for cells, and those read
    // flavorNames_.
    initFlavor();
    initFlavorSelView();
    runShowcaseScroll();
    placeHint();
    return true;
}

// The shelves fill the design area, so the hint may cover no cupcake: it moves below
// the shelves when the window has room there above the banner band (tall phones), and
// otherwise leaves once the showcase scroll has brought the shelves to rest.
void FlavorPickLayer::placeHint() {
    float room = VisibleRect::getDesignOffset().y - kBannerHeight;
    if (room >= kHintRoom) {
        // Centres the hint in the free band under the design area: with a room of 120 it sits 60
        // below the edge.
        hintSprite_->setPosition(VisibleRect::getPosition(320, -room / 2));
        return;
    }
    hintSprite_->runAction(Sequence::create(
        {DelayTime::create(kShowcaseSeconds), FadeOut::create(0.4f), Hide::create()}));
}

void FlavorPickLayer::initFlavor() {
    GameMaster* master = GameMaster::getInstance();
    for (int index = 0; index < Config::kFlavorCount; ++index) {
        // The picture's path depends on the flavor set in GameMaster, so each flavor is set in
        // turn just to read it.
        master->setFlavor(index);
        flavorNames_.pushBack(Config::getFlavorNameInChoose());
    }
}

void FlavorPickLayer::initFlavorSelView() {
    tableView_ = RETableView::create(this, kTableSize);
    if (!tableView_)
        return;
    tableView_->setDelegate(static_cast<RETableViewDelegate*>(this));
    tableView_->setDataSource(this);
    tableView_->setPosition(VisibleRect::getPosition(kTableX, 0, kBorderNone, kBorderNone));
    tableView_->setDirection(ScrollView::Direction::Vertical);
    tableView_->setFillOrder(TableView::FillOrder::TopDown);
    tableView_->reloadData();  // also shows the first shelf at the top
    addChild(tableView_, 1, kTableTag);
}

// Waits are counted from the start of each scroll, not from its end.
void FlavorPickLayer::runShowcaseScroll() {
    // The returned action only starts a half-second scroll and ends at once. The sequence
    // therefore runs 0.5 s, scroll, 1 s, scroll, and the list rests at 0.5 + 1 + 0.5 = 2 s, which
    // kShowcaseSeconds must match.
    auto scrollTo = [this](Vec2 offset) {
        return CallFunc::create([this, offset] {
            if (tableView_)
                tableView_->setContentOffsetInDuration(offset, 0.5f);
        });
    };
    // Four shelves are 3 * 303 + 503 = 1412 high in a view of 1009, so the top lies at offset -403
    // and the rest offset of -400 stops 3 units short of it.
    runAction(Sequence::create({DelayTime::create(0.5f), scrollTo({0, 100}), DelayTime::create(1),
                                scrollTo({0, kShowcaseRestOffsetY})}));
}

void FlavorPickLayer::onEnter() {
    BaseLayer::onEnter();
    nextBtn_->setVisible(false);
    if (tableView_)
        tableView_->reloadData();
}

void FlavorPickLayer::onExit() {
    BaseLayer::onExit();
}

Size FlavorPickLayer::cellSizeAt(TableView*, int index) {
    return {kTableSize.width, index == kRowCount - 1 ? kLastRowHeight : kRowHeight};
}

int FlavorPickLayer::numberOfCells(TableView*) {
    return kRowCount;
}

TableViewCell* FlavorPickLayer::cellAt(TableView*, int index) {
    TableViewCell* cell = TableViewCell::create();
    // Lifts the content of the taller last cell by 503 - 303 = 200, which puts its shelf at y 200
    // and its pictures at 315.
    float yOff = index == kRowCount - 1 ? kLastRowHeight - kRowHeight : 0;
    Sprite* shelf = Sprite::create("start/table.png");
    shelf->setPosition(kShelfX, yOff);
    cell->addChild(shelf, 0);
    for (int i = 0; i < kFlavorsPerRow; ++i) {
        int flavor = kFlavorsPerRow * index + i;
        // The last shelf may have fewer flavors than places; those places stay empty.
        if (flavor < 0 || static_cast<size_t>(flavor) >= flavorNames_.size())
            continue;
        Sprite* picture = Sprite::create(flavorNames_[flavor]->value());
        picture->setPosition(kFirstFlavorX + kFlavorSpacing * i, yOff + kFlavorAboveShelf);
        cell->addChild(picture, 10, flavor);
    }
    return cell;
}

void FlavorPickLayer::tableCellTouchedWithTouch(TableView*, TableViewCell* cell, Touch* touch,
                                                Event*) {
    int row = cell->getIndex();
    // Pictures are children of the cell, so their bounding boxes are in its space and the touch
    // must be converted to match.
    Vec2 point = cell->convertToNodeSpace(touch->getLocation());
    for (int i = 0; i < kFlavorsPerRow; ++i) {
        int flavor = kFlavorsPerRow * row + i;
        // Row 2, column 1 looks for tag 3 * 2 + 1 = 7; an empty place has no such child and is
        // passed over.
        Node* picture = cell->getChildByTag(flavor);
        if (picture && picture->getBoundingBox().containsPoint(point)) {
            GameMaster::getInstance()->setFlavor(flavor);
            playEffect(kChooseSound);
            GameMaster::getInstance()->goToStepAfter("FlavorPickLayer");
        }
    }
}

void FlavorPickLayer::cellTouched(TableView*, TableViewCell*) {}
