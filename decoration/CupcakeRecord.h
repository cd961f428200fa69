#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "decoration/FrostingColours.h"
#include "decoration/ItemPose.h"
#include "decoration/PenCanvas.h"
#include "engine/math/Vec2.h"

// The cupcake being decorated as plain values: enough to build it again with
// the same pixels in a later run of the game (MakeLayer::record and
// MakeLayer::rebuild), and its bytes in the round file. The undo history is
// not kept: undoing starts from the rebuilt cupcake.
struct CupcakeRecord {
    // Bounds of what decode() accepts, far above what a child makes: a file
    // that claims more is damaged, and never costs more memory than this.
    static constexpr int kMaxCoatSide = 2048;
    static constexpr size_t kMaxItems = 2000;
    static constexpr size_t kMaxPenPoints = 400000;
    static constexpr size_t kMaxBites = 20000;
    static constexpr size_t kMaxPictureName = 256;

    struct Item {
        std::string picture;  // the unit's picture, "decoration/<type>/<name>"
        bool bitten = true;   // in the eat layer (bitten with the cupcake), else kept
        int z = 0;
        ItemPose pose;
    };

    std::string background;  // the picture behind the cupcake
    std::string frosting;    // the chosen frosting's picture; "" for the plain coat
    int colour = FrostingColours::kOwn;  // the coat's colour, of FrostingColours
    // The coat's canvas: premultiplied RGBA, top row first (none for the plain coat).
    int coatWidth = 0;
    int coatHeight = 0;
    std::vector<uint8_t> coatPixels;
    bool penChosen = false;
    float penWidth = 0;
    int penColour = 0;
    std::vector<PenCanvas::Line> penLines;
    std::vector<Item> items;  // oldest first
    // Bites taken on the share screen, in points of the cake's and the items' eat views.
    std::vector<engine::Vec2> cakeBites;
    std::vector<engine::Vec2> itemBites;

    // The bytes kept: a JSON description, then the coat's pixels.
    std::vector<uint8_t> encode() const;
    // The cupcake of `bytes`; none (with `why`) when they are damaged or out of bounds.
    static std::optional<CupcakeRecord> decode(const std::vector<uint8_t>& bytes, std::string& why);
};
