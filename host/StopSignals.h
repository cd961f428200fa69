#pragma once

namespace host {

// SIGINT and SIGTERM, the system or a grown-up at a terminal ending the
// program, end the game at its next frame: never a question for the child,
// also in kiosk mode, where closing the window asks for the parental gate.
// (Left to SDL, both would arrive as a window close.) Call before SDL starts.
void catchStopSignals();

// Whether one of them has arrived since catchStopSignals().
bool stopSignalled();

}  // namespace host
