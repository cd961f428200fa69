/*
 * Builds picture paths by putting the current flavor's name into a pattern twice, as the folder
 * and as the start of the file name.
 */
#include "core/Config.h"

#include "core/GameMaster.h"

namespace {

// `format` must hold exactly two %s, both filled with the same name.
const char* flavorPath(const char* format) {
    const char* name = Config::getFlavor();
    return engine::String::createWithFormat(format, name, name)->c_str();
}

}  // namespace

// An index of -1 or kFlavorCount falls back to entry 0, so the array is not read outside its
// bounds.
const char* Config::getFlavorName(int index) {
    return flavors::kNames[index >= 0 && index < kFlavorCount ? index : 0];
}

const char* Config::getFlavor() {
    return getFlavorName(GameMaster::getInstance()->getFlavor());
}

engine::String* Config::getFlavorNameInChoose() {
    const char* name = getFlavor();
    return engine::String::createWithFormat("flavor/%s/%s.png", name, name);
}

const char* Config::getFlavorNameSkin() {
    return flavorPath("flavor/%s/%s_skin.png");
}

const char* Config::getFlavorNameBaked() {
    return flavorPath("flavor/%s/%s_baked.png");
}

const char* Config::getFlavorNameInPan() {
    return flavorPath("flavor/%s/%s_baked_in_pan.png");
}

const char* Config::getFlavorNameDec() {
    return flavorPath("flavor/%s/%s_dec.png");
}

const char* Config::getFlavorNameIcon() {
    return flavorPath("flavor/%s/%s_icon.png");
}

// `stage` goes into the name unchecked: 2 gives a name ending in "_oven2.png".
const char* Config::getFlavorNameOven(int stage) {
    const char* name = getFlavor();
    return engine::String::createWithFormat("flavor/%s/%s_oven%d.png", name, name, stage)->c_str();
}

const char* Config::getFlavorNameAnimate() {
    return flavorPath("flavor/%s/%s_batter");
}
