/*
 * Opens a build's more-games page behind the parental gate, and answers the news and analytics
 * calls with a log line alone.
 */
#include "platform/SystemFunctions.h"

#include "engine/base/Log.h"
#include "engine/platform/SystemBrowser.h"
#include "platform/ParentalGate.h"

#ifndef CK_MORE_GAMES_PAGE
#define CK_MORE_GAMES_PAGE ""
#endif

const char* SystemFunctions::moreGamesPage() {
    return CK_MORE_GAMES_PAGE;
}

void SystemFunctions::showMoreGame() {
    if (!hasMoreGamesPage()) {
        engine::log("system: this build has no more-games page");
        return;
    }
    // Only a passed gate runs the callback; no second callback is given, so closing the gate opens
    // nothing.
    ParentalGate::show([] { engine::openInBrowser(moreGamesPage()); });
}

void SystemFunctions::showNewsBlast(NewsBlastMode mode) {
    engine::log("system: the news page (mode %d) is not available offline", static_cast<int>(mode));
}

Analytics* Analytics::getInstance() {
    static auto* instance = new Analytics();
    return instance;
}

void Analytics::endSession() {
    engine::log("analytics: session ended (nothing is collected)");
}
