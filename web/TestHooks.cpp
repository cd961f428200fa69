// What the browser test asks of the running game: the round it plays (the
// desktop host's autoplay script, which the test performs with real touch
// events) and the screens that round shows, the game clock its waits follow, and where a design
// point of the centred 640 x 960 area lies on the page. Reading them changes nothing.
#include <emscripten/emscripten.h>

#include <string>

#include "autoplay/AutoplayPlan.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/math/Vec2.h"
#include "web/BrowserEvents.h"
#include "web/FastForward.h"

namespace {
constexpr float kDesignWidth = 640, kDesignHeight = 960;
}

// The autoplay round for `flavor` (0 .. flavors::kCount - 1) on the page's canvas, as script text.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_autoplay_script(int flavor) {
    static std::string script;
    engine::View* view = engine::Director::getInstance()->getOpenGLView();
    engine::Size canvas = view ? view->getFrameSize() : engine::Size();
    script = autoplay::autoplayScript(flavor, static_cast<int>(canvas.width),
                                      static_cast<int>(canvas.height));
    return script.c_str();
}

// The screens the autoplay round shows, in order, one name a line.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_autoplay_scenes() {
    static std::string scenes;
    scenes.clear();
    for (const std::string& name : autoplay::autoplayScenes())
        scenes += name + "\n";
    return scenes.c_str();
}

// 1 while the game is in the background (its sound paused: the page hidden), else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int web_in_background() {
    return web::BrowserEvents::inBackground() ? 1 : 0;
}

// Seconds of game time since launch.
extern "C" EMSCRIPTEN_KEEPALIVE double web_game_time() {
    return engine::Director::getInstance()->getTotalTime();
}

// Lets `seconds` of game time pass as fast as the page can compute them
// (fixed 1/60 s steps, only the page's own frames drawn), for the test's waits.
extern "C" EMSCRIPTEN_KEEPALIVE void web_fast_forward(double seconds) {
    web::FastForward::ask(seconds);
}

// The page position, in CSS pixels from the canvas's top-left, of a design
// point: axis 0 gives x, 1 gives y.
extern "C" EMSCRIPTEN_KEEPALIVE double web_design_to_page(float x, float y, int axis,
                                                          double pixelRatio) {
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getOpenGLView();
    if (!view || pixelRatio <= 0)
        return -1;
    engine::Size visible = director->getVisibleSize();
    engine::Vec2 world(x + (visible.width - kDesignWidth) / 2,
                       y + (visible.height - kDesignHeight) / 2);
    engine::Vec2 pixels = view->worldToWindow(world);
    return (axis == 0 ? pixels.x : pixels.y) / pixelRatio;
}
