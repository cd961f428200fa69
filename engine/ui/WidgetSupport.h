#pragma once

#include <string>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

class Node;
class Sprite;

// Helpers shared by the widgets of this folder.

// Whether `node` and all its parents are visible.
bool isShownWithParents(const Node* node);
// Whether world point `point` lies on `node`'s content rectangle and inside
// the view rectangle of every clipping scroll view above it.
bool hitsNode(const Node* node, const Vec2& point);
// A centred sprite of picture `name` drawn as part of a widget; null for an
// empty name, an empty sprite (and a log line) for a missing picture.
Sprite* makeWidgetPicture(const std::string& name);
// The plain panel (a soft brown square of `fallbackSize`, centred on the
// widget) a widget shows in place of its normal picture `normal` when that
// picture is missing or did not load; null when it is there or the size is zero.
Sprite* makeFallbackPanel(const Sprite* normal, const Size& fallbackSize);

}  // namespace engine
