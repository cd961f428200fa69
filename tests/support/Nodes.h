#pragma once

#include "engine/scene/Node.h"

namespace testsupport {

// The child of `parent` with `tag` as a T: null when `parent` is null, has no
// child with that tag, or the child is not a T.
template <class T = engine::Node>
T* childByTag(const engine::Node* parent, int tag) {
    return parent ? dynamic_cast<T*>(parent->getChildByTag(tag)) : nullptr;
}

}  // namespace testsupport
