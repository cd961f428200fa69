#pragma once

#include <algorithm>

#include "decoration/ColourRow.h"
#include "decoration/MakeLayer.h"
#include "decoration/TypeSelView.h"
#include "decoration/UnitSelView.h"
#include "engine/math/Vec2.h"
#include "flow/AppDelegate.h"
#include "screens/BakeLayer.h"
#include "screens/FlavorPickLayer.h"
#include "screens/GrownUpsLayer.h"
#include "screens/HomeLayer.h"
#include "screens/MixLayer.h"
#include "screens/PourLayer.h"
#include "share/Celebration.h"
#include "share/FavLayer.h"
#include "share/ScaleScrollView.h"
#include "ui/BaseLayer.h"
#include "ui/Dialog.h"

// Where the autoplay touches, in design coordinates of the centred 640 x 960
// area on a 2:3 window, taken from the screens' own layout constants so that a
// layout change moves the touches with it. (Places pinned to an edge of the
// window move with its shape; the plan covers those with several fingers.)
namespace autoplay::places {

constexpr float kDesignWidth = AppDelegate::kDesignSize.width;
constexpr float kDesignHeight = AppDelegate::kDesignSize.height;
constexpr engine::Vec2 kDesignCentre{kDesignWidth / 2, kDesignHeight / 2};

// A drag from one place to another.
struct Stroke {
    engine::Vec2 from, to;
};

// The home screen's buttons.
constexpr engine::Vec2 kPlay = HomeLayer::kPlayAt;
constexpr engine::Vec2 kFavorites = HomeLayer::kFavoritesAt;
constexpr engine::Vec2 kSoundSwitch = HomeLayer::kSoundSwitchAt;
constexpr engine::Vec2 kPadlock = HomeLayer::kGrownUpsAt;

// The grown-ups' corner: the three volume sliders (the middle of each groove),
// the kiosk switch and the two picture buttons.
constexpr engine::Vec2 kMusicSlider = GrownUpsLayer::kMusicAt;
constexpr engine::Vec2 kEffectsSlider = GrownUpsLayer::kEffectsAt;
constexpr engine::Vec2 kVoiceSlider = GrownUpsLayer::kVoiceAt;
constexpr engine::Vec2 kKioskSwitch = GrownUpsLayer::kKioskAt;
constexpr engine::Vec2 kSaveAllPictures = GrownUpsLayer::kExportAt;
constexpr engine::Vec2 kDeleteAllPictures = GrownUpsLayer::kDeleteAt;

// The favorites gallery (it fills the design area): its delete button, the
// frames on its strip, and a drag of the strip by a little more than one frame
// to the left, from the second frame's place, after which the strip rests on
// the second picture.
constexpr engine::Vec2 kDeleteFavorite = ScaleScrollView::kDeleteBtnPosition;
constexpr engine::Vec2 kGalleryBack{FavLayer::kBackMargin + FavLayer::kBackSize / 2,
                                    FavLayer::kBackMargin + FavLayer::kBackSize / 2};
constexpr engine::Vec2 galleryFrame(int index) {
    return ScaleScrollView::kStripPosition + ScaleScrollView::kFirstFrameAt +
           engine::Vec2(ScaleScrollView::kFrameSpacing * static_cast<float>(index), 0);
}
constexpr Stroke kGalleryToSecond{
    galleryFrame(1), galleryFrame(1) - engine::Vec2(ScaleScrollView::kFrameSpacing * 1.36f, 0)};

// A dialog's answers: "yes" of a question, "no" beside it, and the "ok" of a
// message (where the "no" of a question would be were it alone). Dialogs are
// centred, so these hold on every window shape.
constexpr engine::Vec2 kDialogYes = Dialog::answerAt(AppDelegate::kDesignSize, 2, 1);
constexpr engine::Vec2 kDialogNo = Dialog::answerAt(AppDelegate::kDesignSize, 2, 0);
constexpr engine::Vec2 kDialogOk = Dialog::answerAt(AppDelegate::kDesignSize, 1, 0);

// Mixing: each ingredient dragged from where it stands to a spot in the bowl,
// in a child's order (the first oil bottle taken by its lower part, which the
// second one leaves free); then the spoon, where it comes to rest, stirred
// round the batter's middle on the circle that passes through that place.
constexpr int kIngredientCount = 6;
constexpr Stroke kIngredientDrags[kIngredientCount] = {
    {MixLayer::kFlourAt, MixLayer::kBowlAt + engine::Vec2(-14, 54)},
    {MixLayer::kFirstEggAt, MixLayer::kBowlAt + engine::Vec2(-64, -36)},
    {MixLayer::kSecondEggAt, MixLayer::kBowlAt + engine::Vec2(36, -66)},
    {MixLayer::kMilkAt, MixLayer::kBowlAt + engine::Vec2(66, 34)},
    {MixLayer::kFirstOilAt + engine::Vec2(0, 39), MixLayer::kBowlAt + engine::Vec2(106, 14)},
    {MixLayer::kSecondOilAt, MixLayer::kBowlAt + engine::Vec2(-54, 34)},
};
constexpr engine::Vec2 kSpoon = MixLayer::kSpoonAt;
constexpr engine::Vec2 kStirCentre = MixLayer::kStirMiddle;
constexpr float kStirRadius = 188.4f;  // from kStirCentre to kSpoon

// Baking: the swipes up and down the hint hand shows.
constexpr Stroke kSwipeUp{BakeLayer::kSwipeLow, BakeLayer::kSwipeHigh};
constexpr Stroke kSwipeDown{BakeLayer::kSwipeHigh, BakeLayer::kSwipeLow};

// Decoration: frosting strokes across the frosting, from left to right and one
// from its bottom to its top; and the drag of a new specialty, which appears at
// MakeLayer::kNewItemPosition, onto the cupcake's top.
constexpr engine::Vec2 kFrosting = MakeLayer::kFrostingPosition;
constexpr Stroke kFrostingStrokes[] = {
    {kFrosting + engine::Vec2(-146, -82), kFrosting + engine::Vec2(144, -82)},
    {kFrosting + engine::Vec2(-156, -12), kFrosting + engine::Vec2(154, 8)},
    {kFrosting + engine::Vec2(-146, 68), kFrosting + engine::Vec2(144, 88)},
    {kFrosting + engine::Vec2(-96, 128), kFrosting + engine::Vec2(104, 128)},
    {kFrosting + engine::Vec2(-16, -132), kFrosting + engine::Vec2(14, 138)},
};
constexpr Stroke kNewSpecialtyOntoCake{MakeLayer::kNewItemPosition,
                                       kFrosting + engine::Vec2(14, 148)};
// The strokes after kColouredFrom are painted in the colour of dot kStrokeColour.
constexpr size_t kColouredFrom = 3;
constexpr int kStrokeColour = 5;  // blue
constexpr engine::Vec2 colourDot(int index) {
    return ColourRow::kFirstDot - engine::Vec2(0, ColourRow::kSpacing * static_cast<float>(index));
}
// Two pen lines across the cake's cup, clear of the sprinkles at
// MakeLayer::kNewItemPosition: a slow one and a fast one.
constexpr Stroke kPenLines[] = {
    {MakeLayer::kCakePosition + engine::Vec2(-50, -80), MakeLayer::kCakePosition + engine::Vec2(130, -80)},
    {MakeLayer::kCakePosition + engine::Vec2(-100, 50), MakeLayer::kCakePosition + engine::Vec2(100, -80)},
};
constexpr double kPenLineSeconds[] = {0.6, 0.1};
// The specialty, once on the cupcake's top, pinched bigger and turned a little:
// the first finger stays, the second moves out and up.
constexpr engine::Vec2 kPinchCentre = kNewSpecialtyOntoCake.to;
constexpr engine::Vec2 kPinchStill = kPinchCentre - engine::Vec2(30, 0);
constexpr Stroke kPinchMoving{kPinchCentre + engine::Vec2(30, 0), kPinchCentre + engine::Vec2(60, 30)};

// Share: three bites into the frosted cupcake, which the share screen shows
// where decoration left it.
constexpr engine::Vec2 kBites[] = {
    kFrosting + engine::Vec2(4, -62),
    kFrosting + engine::Vec2(64, 8),
    kFrosting + engine::Vec2(-66, -92),
};
// Bites row by row over the whole cupcake (the cake and its frosting), enough
// for it to be all gone; then the celebration's play button in the middle.
constexpr engine::Vec2 kAllGoneFrom{120, 120};
constexpr engine::Vec2 kAllGoneTo{520, 670};
constexpr engine::Vec2 kAllGoneStep{60, 55};
constexpr engine::Vec2 kPlayAgain = Celebration::kPlayAt;
constexpr float kPlayReach = 130;  // beyond the play button's half size, breathing included


// The step screens' bar, at its place on a 2:3 window.
constexpr float kBarButtonInset = BaseLayer::kButtonMargin + BaseLayer::kButtonSize / 2;
constexpr engine::Vec2 kNext{kDesignWidth - kBarButtonInset,
                             BaseLayer::kBannerHeight + kBarButtonInset};
constexpr engine::Vec2 kLastPage{kBarButtonInset, kNext.y};  // and the decoration's undo
constexpr engine::Vec2 kFavoriteButton{
    // and reset, where a screen has that
    kNext.x, BaseLayer::kBannerHeight + BaseLayer::kUpperRow + BaseLayer::kButtonSize / 2};
constexpr engine::Vec2 kHome{kNext.x, kDesignHeight - kBarButtonInset};

// The flavor shelves. The first three are in view with the list at its top,
// where the showcase scroll leaves it with four shelves; the others are on the
// last shelves, in view once the list is scrolled to its end.
constexpr int kShelvesInViewAtTop =
    static_cast<int>(FlavorPickLayer::kTableSize.height / FlavorPickLayer::kRowHeight);
constexpr bool isOnLastShelf(int flavor) {
    return flavor / FlavorPickLayer::kFlavorsPerRow >= kShelvesInViewAtTop;
}
// Whether the showcase leaves the list at its top (within a few units), or short
// of it, when there are more shelves than four.
constexpr float kShelvesHeight = FlavorPickLayer::kRowHeight * (FlavorPickLayer::kRowCount - 1) +
                                 FlavorPickLayer::kLastRowHeight;
constexpr bool kShowcaseRestsAtTop =
    FlavorPickLayer::kShowcaseRestOffsetY - (FlavorPickLayer::kTableSize.height - kShelvesHeight) <
    FlavorPickLayer::kRowHeight / 2;
// The picture of `flavor`, with the list at its top, or at its end for the last shelves.
constexpr engine::Vec2 flavorPicture(int flavor) {
    int row = flavor / FlavorPickLayer::kFlavorsPerRow;
    int column = flavor % FlavorPickLayer::kFlavorsPerRow;
    float x = FlavorPickLayer::kTableX + FlavorPickLayer::kFirstFlavorX +
              FlavorPickLayer::kFlavorSpacing * static_cast<float>(column);
    float y = isOnLastShelf(flavor)
                  ? FlavorPickLayer::kLastRowHeight +
                        FlavorPickLayer::kRowHeight *
                            static_cast<float>(FlavorPickLayer::kRowCount - 2 - row) +
                        FlavorPickLayer::kFlavorAboveShelf
                  : FlavorPickLayer::kTableSize.height -
                        FlavorPickLayer::kRowHeight * static_cast<float>(row + 1) +
                        FlavorPickLayer::kFlavorAboveShelf;
    return {x, y};
}

// The shelves scrolled to their end: drags up the middle of the screen, as
// many as it takes to move the shelves by more than they stand out of the
// table's view (one for four shelves).
constexpr Stroke kShelvesToEnd{kDesignCentre - engine::Vec2(0, 180),
                               kDesignCentre + engine::Vec2(0, 320)};
constexpr int kShelfDragsToEnd =
    static_cast<int>((kShelvesHeight - FlavorPickLayer::kTableSize.height) /
                     (kShelvesToEnd.to.y - kShelvesToEnd.from.y)) +
    1;
// The same drags down, back to the top.
constexpr Stroke kShelvesToTop{kShelvesToEnd.to, kShelvesToEnd.from};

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

// The strip's first five icons lie in its view; the pen's is reached by
// dragging the strip to its end (kStripToEnd), where it lies at kPenIcon.
constexpr int kTypesInView = 5;
constexpr int kPenType = 5;
constexpr Stroke kStripToEnd{typeIcon(3), typeIcon(0) - engine::Vec2(40, 0)};
constexpr engine::Vec2 kPenIcon{TypeSelView::kTablePosition.x + TypeSelView::kTableSize.width -
                                    TypeSelView::kCellSize.width / 2,
                                typeIcon(0).y};

// The open panel's unit frame `slot` of its first row.
constexpr engine::Vec2 unitFrame(int slot) {
    engine::Vec2 table = UnitSelView::kPanelAt + UnitSelView::kTablePosition;
    return {table.x + UnitSelView::kSlotSpacing * static_cast<float>(slot) +
                UnitSelView::kFrameSize / 2,
            table.y + UnitSelView::kTableSize.height - UnitSelView::kRowSize.height +
                UnitSelView::kFrameSize / 2};
}

}  // namespace autoplay::places
