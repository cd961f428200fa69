#pragma once

// The decoration screen as a test sees it: a fresh screen with a flavor, and
// taps on its type icons, units and buttons.

#include <gtest/gtest.h>

#include <string>

#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "decoration/DecorationLayer.h"
#include "decoration/MakeConfig.h"
#include "decoration/MakeLayer.h"
#include "decoration/TypeSelView.h"
#include "decoration/UnitSelView.h"
#include "engine/ui/Menu.h"
#include "engine/ui/TableViewCell.h"
#include "tests/support/Nodes.h"
#include "tests/support/game/GameFixture.h"
#include "ui/Dialog.h"

namespace {

// Type icons in the shipped catalogue's order.
constexpr int kFrosting = 0, kSprinkles = 2, kSpecialty = 3, kBackgrounds = 4;

inline int panelCount(engine::Node* screen) {
    int n = 0;
    for (engine::Node* child : screen->getChildren())
        n += dynamic_cast<UnitSelView*>(child) ? 1 : 0;
    return n;
}

}  // namespace

class DecorationLayerTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameMaster::getInstance()->setFlavor(3);
        GameMaster::getInstance()->goToDecorationLayer();
        frame();
        screen_ = runningLayer<DecorationLayer>();
        ASSERT_NE(screen_, nullptr);
        make_ = DecorationLayer::getMakeLayer();
        ASSERT_NE(make_, nullptr);
        step(0.3f);  // past the next button's lock
    }

    // Taps type icon `index` and lets the strip's pause pass.
    void tapType(int index) {
        RETableView* table =
            testsupport::childByTag<TypeSelView>(screen_, DecorationLayer::kTypeStripTag)
                ->getTypeSelTableView();
        engine::TableViewCell* cell = table->getCell(index);
        ASSERT_NE(cell, nullptr);
        engine::Node* icon = cell->getChildByTag(TypeSelView::kFirstIconTag + index);
        ASSERT_NE(icon, nullptr);
        engine::Vec2 centre = icon->convertToWorldSpace({75, 65});
        float right = table->getViewRectInWorld().getMaxX();
        if (icon->convertToWorldSpace({150, 65}).x > right)  // the last icon sticks out
            centre.x = (icon->convertToWorldSpace({0, 65}).x + right) / 2;
        tap(centre.x, centre.y);
        step(0.25f);
    }
    // Taps unit `unit` of the open panel and lets the panel go.
    void tapUnit(int unit) {
        UnitSelView* panel =
            testsupport::childByTag<UnitSelView>(screen_, DecorationLayer::kPanelTag);
        ASSERT_NE(panel, nullptr);
        engine::TableViewCell* cell = panel->getUnitSelTableView()->getCell(unit / 4);
        ASSERT_NE(cell, nullptr);
        engine::Node* frame = cell->getChildByTag(UnitSelView::kFirstFrameTag + unit);
        ASSERT_NE(frame, nullptr);
        engine::Vec2 centre = frame->convertToWorldSpace({60, 60});
        tap(centre.x, centre.y);
        step(0.25f);
    }
    void press(engine::Node* node) { tapNode(node); }
    void answerYes() { answerDialog(screen_->getChildByTag(BaseLayer::kDialogTag), 1); }
    std::string typeName() const {
        engine::String* name = MakeConfig::getInstance()->getTypeName();
        return name ? name->value() : "";
    }

    DecorationLayer* screen_ = nullptr;
    MakeLayer* make_ = nullptr;
};
