/*
 * Pairs each screen's name with the function that makes its scene, in one table that the rest of
 * the game shares. AppDelegate hands it to GameMaster, and RoundKeeper searches the same names. A
 * kept round stores its step by name, so renaming an entry makes files written earlier fail the
 * step check.
 */
#include "flow/GameRound.h"

#include "decoration/DecorationLayer.h"
#include "platform/SystemFunctions.h"
#include "screens/BakeLayer.h"
#include "screens/CookDoneLayer.h"
#include "screens/FlavorPickLayer.h"
#include "screens/GrownUpsLayer.h"
#include "screens/HomeLayer.h"
#include "screens/LoadingPage.h"
#include "screens/MixLayer.h"
#include "screens/PourLayer.h"
#include "share/FavLayer.h"
#include "share/ShareLayer.h"

const Round& gameRound() {
    using Entry = Step::Entry;
    // Order matters: RoundKeeper keeps the steps listed after FlavorPickLayer, so MixLayer is kept
    // and HomeLayer is not.
    static const Round round{
        .steps =
            {
                {"LoadingPage", LoadingPage::scene},
                {"HomeLayer", HomeLayer::scene},
                {"FlavorPickLayer", FlavorPickLayer::scene},
                {"MixLayer", MixLayer::scene},
                {"PourLayer", PourLayer::scene},
                {"BakeLayer", BakeLayer::scene},
                {"CookDoneLayer", CookDoneLayer::scene},
                {"DecorationLayer", DecorationLayer::scene},
                // Over the decoration screen, which takes the cupcake back on return.
                {"ShareLayer", ShareLayer::scene, Entry::Push},
            },
        .sideScreens =
            {
                {"FavLayer", FavLayer::scene, Entry::Push},
                {"GrownUpsLayer", GrownUpsLayer::scene, Entry::Push},
            },
        .moreGames = [] { SystemFunctions().showMoreGame(); },
    };
    return round;
}
