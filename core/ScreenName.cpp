/*
 * Names a scene by the runtime class of its first child, demangled and cut to what follows the
 * last "::".
 */
#include "core/ScreenName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/scene/Scene.h"

std::string screenName(engine::Scene* scene) {
    if (!scene || scene->getChildrenCount() == 0)
        return "Scene";
    engine::Node* layer = scene->getChildren()[0];
    const char* mangled = typeid(*layer).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates this buffer with malloc; `name` already has its own copy.
    std::free(demangled);
    if (size_t colon = name.rfind("::"); colon != std::string::npos)
        name = name.substr(colon + 2);
    return name;
}
