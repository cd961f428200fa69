#pragma once

#include "engine/base/String.h"
#include "flavors/FlavorList.h"

// The flavor catalogue: turns the flavor index held by GameMaster into the
// flavor's name and the file names of its pictures. No state of its own; every
// call reads the current flavor. The texts returned belong to autoreleased
// strings: use or copy them within the frame.
class Config {
  public:
    // The current flavor's name (the first's for an index outside the list).
    static const char* getFlavor();
    // The name of flavor `index` (the first's outside the list).
    static const char* getFlavorName(int index);

    static engine::String* getFlavorNameInChoose();  // "flavor/<F>/<F>.png"
    static const char* getFlavorNameSkin();          // "flavor/<F>/<F>_skin.png"
    static const char* getFlavorNameBaked();         // "flavor/<F>/<F>_baked.png"
    static const char* getFlavorNameInPan();         // "flavor/<F>/<F>_baked_in_pan.png"
    static const char* getFlavorNameDec();           // "flavor/<F>/<F>_dec.png"
    static const char* getFlavorNameIcon();          // "flavor/<F>/<F>_icon.png"
    static const char*
    getFlavorNameAnimate();  // "flavor/<F>/<F>_batter" (a stage digit and ".png" follow)
    // The oven window's picture at baking stage 0..2: "flavor/<F>/<F>_oven<stage>.png".
    static const char* getFlavorNameOven(int stage);

    // How many flavors there are (the list the build makes from assets/flavors.txt).
    static constexpr int kFlavorCount = flavors::kCount;
};
