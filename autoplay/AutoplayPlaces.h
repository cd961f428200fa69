#pragma once

#include <algorithm>

#include "decoration/TypeSelView.h"
#include "decoration/UnitSelView.h"
#include "engine/math/Vec2.h"
#include "screens/BakeLayer.h"
#include "screens/FlavorPickLayer.h"
#include "screens/HomeLayer.h"
#include "screens/PourLayer.h"
#include "share/ScaleScrollView.h"
#include "ui/BaseLayer.h"

// Where the autoplay touches, in design coordinates of the centred 640 x 960
// area on a 2:3 window, taken from the screens' own layout constants so that a
// layout change moves the touches with it. (Places pinned to an edge of the
// window move with its shape; the plan covers those with several fingers.)
namespace autoplay::places {

constexpr float kDesignWidth = 640, kDesignHeight = 960;

// The home screen's buttons.
constexpr engine::Vec2 kPlay = HomeLayer::kPlayAt;
constexpr engine::Vec2 kFavorites = HomeLayer::kFavoritesAt;
constexpr engine::Vec2 kSoundSwitch = HomeLayer::kSoundSwitchAt;

// The favorites gallery's delete button (the gallery fills the design area).
constexpr engine::Vec2 kDeleteFavorite = ScaleScrollView::kDeleteBtnPosition;

// A dialog's answers: "yes" of a question, and "ok" (or "no") below the
// popup's middle; checked against the dialog's buttons by the tests.
constexpr engine::Vec2 kDialogYes{411, 406};
constexpr engine::Vec2 kDialogOk{316, 406};

// The step screens' bar, at its place on a 2:3 window.
constexpr float kBarButtonInset = BaseLayer::kButtonMargin + BaseLayer::kButtonSize / 2;
constexpr engine::Vec2 kNext{kDesignWidth - kBarButtonInset,
                             BaseLayer::kBannerHeight + kBarButtonInset};
constexpr engine::Vec2 kLastPage{kBarButtonInset, kNext.y};  // and the decoration's undo
constexpr engine::Vec2 kFavoriteButton{
    kNext.x, BaseLayer::kBannerHeight + BaseLayer::kUpperRow + BaseLayer::kButtonSize / 2};

// The flavor shelves: the picture of `flavor`, with the list back at its top
// (the first three shelves in view), or scrolled to its end for the last shelf.
constexpr bool isOnLastShelf(int flavor) {
    return flavor / FlavorPickLayer::kFlavorsPerRow == FlavorPickLayer::kRowCount - 1;
}
constexpr engine::Vec2 flavorPicture(int flavor) {
    int row = flavor / FlavorPickLayer::kFlavorsPerRow;
    int column = flavor % FlavorPickLayer::kFlavorsPerRow;
    float x = FlavorPickLayer::kTableX + FlavorPickLayer::kFirstFlavorX +
              FlavorPickLayer::kFlavorSpacing * static_cast<float>(column);
    float y = isOnLastShelf(flavor)
                  ? FlavorPickLayer::kLastRowHeight - FlavorPickLayer::kRowHeight +
                        FlavorPickLayer::kFlavorAboveShelf
                  : FlavorPickLayer::kTableSize.height -
                        FlavorPickLayer::kRowHeight * static_cast<float>(row + 1) +
                        FlavorPickLayer::kFlavorAboveShelf;
    return {x, y};
}

// Pouring's cup `index` and baking's cupcake `index` (0..5, by rows from the top left).
constexpr engine::Vec2 cup(int index) {
    return PourLayer::kCupCorners[index] +
           engine::Vec2(PourLayer::kCupSize / 2, PourLayer::kCupSize / 2);
}
constexpr engine::Vec2 cupcake(int index) {
    return BakeLayer::kCupCentres[index];
}

// The decoration strip's type icon `type` (the middle of its visible part),
// the strip pinned to the top of a 2:3 window.
constexpr engine::Vec2 typeIcon(int type) {
    float left = TypeSelView::kCellSize.width * static_cast<float>(type);
    float right = std::min(left + TypeSelView::kCellSize.width, TypeSelView::kTableSize.width);
    return {TypeSelView::kTablePosition.x + (left + right) / 2,
            kDesignHeight + TypeSelView::kTablePosition.y + TypeSelView::kCellSize.height / 2};
}

// The open panel's unit frame `slot` of its first row.
constexpr engine::Vec2 unitFrame(int slot) {
    engine::Vec2 table = UnitSelView::kPanelAt + UnitSelView::kTablePosition;
    return {table.x + UnitSelView::kSlotSpacing * static_cast<float>(slot) +
                UnitSelView::kFrameSize / 2,
            table.y + UnitSelView::kTableSize.height - UnitSelView::kRowSize.height +
                UnitSelView::kFrameSize / 2};
}

}  // namespace autoplay::places
