/*
 * The signal handler only sets a flag, which stopSignalled() lets ordinary code poll, so no
 * shutdown work runs inside the handler.
 */
#include "host/StopSignals.h"

#include <SDL.h>

#include <csignal>

namespace host {

namespace {

// This type can be written whole from a handler.
volatile std::sig_atomic_t signalled = 0;

void onStopSignal(int) {
    signalled = 1;
}

}  // namespace

void catchStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool stopSignalled() {
    return signalled != 0;
}

}  // namespace host
