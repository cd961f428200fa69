/*
 * Feeds hand-made SDL events into host::SdlInput and checks the calls that reach its sink.
 * Recorder is that sink: its overrides append a short text to one list, so a test can compare the
 * kind, id and order of the calls in a single EXPECT_EQ. The helpers key, mouse and finger fill in
 * just the event fields these tests need. Each test builds its own recorder and translator, so no
 * held button or finger carries over to the next.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "host/SdlInput.h"

namespace {

// Writes down what the translator passes on.
class Recorder : public host::InputSink {
  public:
    std::vector<std::string> events;
    // Positions are dropped in the touch calls, so these tests say nothing about coordinates.
    void touchBegan(int id, engine::Vec2) override {
        events.push_back("began " + std::to_string(id));
    }
    void touchMoved(int id, engine::Vec2) override {
        events.push_back("moved " + std::to_string(id));
    }
    void touchEnded(int id, engine::Vec2) override {
        events.push_back("ended " + std::to_string(id));
    }
    void keyPressed(int code) override { events.push_back("press " + std::to_string(code)); }
    void keyReleased(int code) override { events.push_back("release " + std::to_string(code)); }
    void shakeKey(bool held) override { events.push_back(held ? "shake on" : "shake off"); }
    void acceleration(double, double, double) override { events.push_back("sample"); }
    void resized() override { events.push_back("resized"); }
    void minimized() override { events.push_back("background"); }
    void restored() override { events.push_back("foreground"); }
    void closeRequested() override { events.push_back("close"); }
};

SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = scancode;
    return event;
}

SDL_Event mouse(Uint32 type, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.which = which;
    return event;
}

SDL_Event finger(Uint32 type, SDL_FingerID id) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    return event;
}

}  // namespace

TEST(SdlInput, KeysGiveTheBackCodeOrAStableCode) {
    Recorder recorder;
    host::SdlInput input(recorder);
    // Escape and the back key share code 6: the press of one and the release of the other differ
    // in the verb alone.
    input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    input.handle(key(SDL_KEYUP, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK));
    input.handle(key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A));
    // S doubles as the shake key. The shake call is expected before the key call, on the press as
    // well as on the release.
    input.handle(key(SDL_KEYDOWN, SDLK_s, SDL_SCANCODE_S));
    input.handle(key(SDL_KEYUP, SDLK_s, SDL_SCANCODE_S));
    // Other keys are expected as the base plus the scancode, so the number does not depend on sym.
    std::string a = std::to_string(host::kScancodeKeyBase + SDL_SCANCODE_A);
    std::string s = std::to_string(host::kScancodeKeyBase + SDL_SCANCODE_S);
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"press 6", "release 6", "release " + a, "shake on",
                                        "press " + s, "shake off", "release " + s}));
}

TEST(SdlInput, TheMouseIsTouchZeroAndFingersGetTheirOwnIds) {
    Recorder recorder;
    host::SdlInput input(recorder);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    input.handle(motion);  // no button held: not a touch
    input.handle(mouse(SDL_MOUSEBUTTONDOWN));
    // The same motion event, with no button state filled in, now counts because of the press
    // handled before it.
    input.handle(motion);
    input.handle(mouse(SDL_MOUSEBUTTONUP));
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID));  // made up from a finger: ignored
    input.handle(finger(SDL_FINGERDOWN, 77));
    input.handle(finger(SDL_FINGERDOWN, 12));
    // Finger 77 had id 1 and gives it back here while finger 12 keeps 2, so the next finger, 5,
    // gets 1 again and not 3.
    input.handle(finger(SDL_FINGERUP, 77));
    input.handle(finger(SDL_FINGERDOWN, 5));
    input.handle(finger(SDL_FINGERMOTION, 5));
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"began 0", "moved 0", "ended 0", "began 1", "began 2",
                                        "ended 1", "began 1", "moved 1"}));
}

TEST(SdlInput, WindowEventsBecomeLifecycleEvents) {
    Recorder recorder;
    host::SdlInput input(recorder);
    for (Uint8 windowEvent :
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = windowEvent;
        input.handle(event);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.handle(quit);
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"background", "foreground", "resized", "close"}));
}
