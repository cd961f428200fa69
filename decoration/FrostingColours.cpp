#include "decoration/FrostingColours.h"

#include <cstdio>

namespace FrostingColours {

namespace {

// Red, orange, yellow, green, blue, purple, pink and brown: bright enough to
// read at a glance, each clearly unlike the others.
constexpr engine::Color3B kTints[kCount - 1] = {
    {240, 82, 79}, {255, 155, 61}, {255, 210, 63},  {61, 187, 125},
    {59, 143, 229}, {148, 98, 220}, {255, 127, 192}, {168, 104, 62},
};

// `path` with folder `from` (between slashes) changed to `to`; "" when it has none.
std::string inFolder(const std::string& path, const std::string& from, const std::string& to) {
    size_t at = path.find("/" + from + "/");
    if (at == std::string::npos)
        return "";
    return path.substr(0, at + 1) + to + path.substr(at + 1 + from.size());
}

}  // namespace

const engine::Color3B* tintOf(int index) {
    if (index <= kOwn || index >= kCount)
        return nullptr;
    return &kTints[index - 1];
}

int indexOf(const engine::Color3B* tint) {
    if (!tint)
        return kOwn;
    for (int i = 1; i < kCount; ++i)
        if (*tintOf(i) == *tint)
            return i;
    return kOwn;
}

std::string paintablePicture(const std::string& path) {
    return inFolder(path, "frosting", "frosting_paint");
}

std::string dotPicture(int index, const std::string& frosting) {
    if (index == kOwn)
        return inFolder(frosting, "frosting", "icon_frosting");
    char name[64];
    std::snprintf(name, sizeof name, "decoration/colours/colour%02d.png", index);
    return name;
}

}  // namespace FrostingColours
