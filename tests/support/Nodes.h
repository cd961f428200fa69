#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "engine/scene/Node.h"

namespace testsupport {

// The child of `parent` with `tag` as a T: null when `parent` is null, has no
// child with that tag, or the child is not a T.
template <class T = engine::Node>
T* childByTag(const engine::Node* parent, int tag) {
    return parent ? dynamic_cast<T*>(parent->getChildByTag(tag)) : nullptr;
}

// The class of `node`, as --trace prints a screen's: "DecorationLayer".
inline std::string className(const engine::Node& node) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : "";
    std::free(name);
    if (size_t colon = result.rfind("::"); colon != std::string::npos)
        result = result.substr(colon + 2);
    return result;
}

}  // namespace testsupport
