#pragma once

// The words the game shows a child, in one place: each step's instruction (a
// hint picture whose name is its words), each dialog's question or message and
// the share screen's banner. Every one is also spoken (see Voice), and a test
// checks that each text listed here has its spoken line, so a text is changed
// here, never where it is shown.
namespace texts {

// The steps' instructions.
inline constexpr const char* kChooseCupcakeHint = "hint/Choose a cupcake.png";
inline constexpr const char* kAddIngredientsHint = "hint/Add Ingredients.png";
inline constexpr const char* kStirHint = "hint/Stir the batter.png";
inline constexpr const char* kPourHint = "hint/Tap to pour batter.png";
inline constexpr const char* kBakingHint = "hint/Now Baking Cupcakes.png";
inline constexpr const char* kShakeOrTouchHint = "hint/Shake phone or touch cupcakes.png";
inline constexpr const char* kTouchHint = "hint/Touch the cupcakes.png";
// Once a step's task is done: what to do next.
inline constexpr const char* kTapArrowHint = "hint/Tap the arrow.png";

inline constexpr const char* kHints[] = {
    kChooseCupcakeHint, kAddIngredientsHint, kStirHint,  kPourHint,
    kBakingHint,        kShakeOrTouchHint,   kTouchHint, kTapArrowHint,
};

// What the screens without a hint picture say: on arrival, and again when the
// child has stopped (idle help).
inline constexpr const char* kHomeLine = "Tap play to bake a cupcake!";
inline constexpr const char* kDecorateLine = "Choose a frosting and paint it on!";
inline constexpr const char* kDragStickersLine = "Drag the stickers onto your cupcake!";
inline constexpr const char* kFinishedLine = "Tap the arrow when your cupcake is ready!";
inline constexpr const char* kBiteLine = "Tap the cupcake to take a bite!";
inline constexpr const char* kGalleryLine = "Here are your cupcakes! Swipe to see them all.";
inline constexpr const char* kEmptyGalleryLine = "Bake a cupcake and keep it here!";
// Home, when a round from before can be continued (its cupcake shows beside play).
inline constexpr const char* kContinueLine = "Tap your cupcake to keep going!";

inline constexpr const char* kScreenLines[] = {
    kHomeLine, kDecorateLine, kDragStickersLine, kFinishedLine,
    kBiteLine, kGalleryLine,  kEmptyGalleryLine, kContinueLine,
};

// The dialogs' questions and messages.
inline constexpr const char* kStartOver = "Are you sure you want to start over?";
inline constexpr const char* kExit = "Are you sure you want to exit?";
inline constexpr const char* kReset = "Do you want to reset your cupcake?";
inline constexpr const char* kAddToFavorites = "Do you want to add your cupcake to favorite?";
inline constexpr const char* kAddedToFavorites = "Your cupcake has been added to your favorite!";
inline constexpr const char* kDeleteCupcake = "Do you want to delete your cupcake?";
inline constexpr const char* kDeleteAllFavorites = "Delete all the favorite pictures?";
inline constexpr const char* kSwipeIntoOven = "Swipe the screen to put cupcakes inside the oven.";
inline constexpr const char* kCupcakesDone =
    "Your cupcakes are done! Swipe to remove the cupcakes!";

inline constexpr const char* kDialogTexts[] = {
    kStartOver,
    kExit,
    kReset,
    kAddToFavorites,
    kAddedToFavorites,
    kDeleteCupcake,
    kDeleteAllFavorites,
    kSwipeIntoOven,
    kCupcakesDone,
};

// The words of the share screen's banner picture.
inline constexpr const char* kBanner = "Yummy!";

}  // namespace texts
