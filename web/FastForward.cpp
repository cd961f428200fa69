#include "web/FastForward.h"

#include <emscripten/emscripten.h>

#include "engine/app/Director.h"
#include "host/Host.h"

namespace web {

namespace {

constexpr double kStep = 1.0 / 60;
// Wall time an animation frame gives to steps ahead, in milliseconds: the page
// still shows a frame now and then, and touches sent meanwhile still arrive.
constexpr double kFrameBudgetMs = 30;

double ahead = 0;  // game time still to pass at once, in seconds

}  // namespace

void FastForward::ask(double seconds) {
    if (seconds > 0)
        ahead += seconds;
}

bool FastForward::run(host::Host& game) {
    if (ahead < kStep)
        return true;
    engine::Director* director = engine::Director::getInstance();
    double start = emscripten_get_now();
    game.setFixedSteps(true);
    director->setDrawsEveryFrame(false);
    bool running = true;
    // The frame after these steps, the page's own, draws and takes its own step.
    while (ahead >= 2 * kStep && running && emscripten_get_now() - start < kFrameBudgetMs) {
        running = game.frame();
        ahead -= kStep;
    }
    director->setDrawsEveryFrame(true);
    game.setFixedSteps(false);
    if (ahead < 2 * kStep)
        ahead = 0;
    return running;
}

}  // namespace web
