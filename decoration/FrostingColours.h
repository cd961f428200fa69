#pragma once

#include <string>

#include "engine/math/Color.h"

// The colours a frosting can be painted in: its own (index kOwn) and eight
// more, each shown as a dot of the colour row.
namespace FrostingColours {

constexpr int kOwn = 0;
constexpr int kCount = 9;

// The tint of colour `index`; null for the frosting's own colours (and out of range).
const engine::Color3B* tintOf(int index);
// The index of `tint` (kOwn for null or a colour not in the list).
int indexOf(const engine::Color3B* tint);
// The grey version of frosting picture `path` that the brush colours
// ("decoration/frosting/frosting01.png" -> "decoration/frosting_paint/frosting01.png").
std::string paintablePicture(const std::string& path);
// The picture of the dot of colour `index` (the frosting's icon for kOwn: `frosting`).
std::string dotPicture(int index, const std::string& frosting);

}  // namespace FrostingColours
