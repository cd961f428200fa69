#include "platform/SystemFunctions.h"

#include "engine/base/Log.h"

void SystemFunctions::showMoreGame() {
    engine::log("system: the more-games page is not available offline");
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
