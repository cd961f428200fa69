#pragma once

// Lowers the background music while a spoken line plays, so the voice stands
// clear of it: about 10 dB down, faded in kDownSeconds when a line starts and
// back up in kUpSeconds once the last line has ended. The fade moves the
// engine's music ducking once a frame, only while there is something to fade.
class MusicDucking {
  public:
    // The music's gain under a line (-10 dB) and the lengths of the fades.
    static constexpr float kDuckedGain = 0.316f;
    static constexpr float kDownSeconds = 0.12f;
    static constexpr float kUpSeconds = 0.35f;

    // Line `effectId` has started: the music goes down until it ends.
    static void lineStarted(unsigned effectId);
    // Moves the fade on by `dt` seconds (called every frame while it runs).
    static void update(float dt);
};
