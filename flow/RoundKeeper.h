#pragma once

#include <array>
#include <optional>
#include <string>
#include <typeinfo>

#include "core/RoundFile.h"
#include "decoration/CupcakeRecord.h"

// Keeps the round in progress in the round file (core/RoundFile.h), so that a
// quit, a kill or a closed browser tab loses nothing, and offers it on the
// home screen at the next launch (core/KeptRound.h).
//
// What is kept: from mixing on, the flavor and the step; on the decoration and
// share screens also the whole cupcake (CupcakeRecord). A baking step is
// written when it starts (it restarts at its beginning). The cupcake is
// written after each finished change (a stroke or a line ended, an item placed
// or moved, a background, a frosting or a colour chosen, an undo, a reset, a
// bite) once no finger is down and kSettleSeconds have passed, never every
// frame; and at once when the game goes to the background or ends. The bytes
// are written by the engine's worker, atomically.
//
// A round that ends leaves nothing to continue: the cupcake bitten all away,
// the share screen's home button, a step's back to home, and play on the home
// screen (declining the offer).
//
// One per process, made on first use, never destroyed.
class RoundKeeper {
  public:
    // After the last change, how long the cupcake must stay as it is before it is written.
    static constexpr float kSettleSeconds = 0.4f;

    static RoundKeeper& getInstance();

    // At launch: reads the kept round (a bad file is kept aside) and offers it;
    // then follows the round frame by frame.
    void start();
    // Stops following the round and withdraws the offer (the file stays), as at the end of a run.
    void stop();
    // Writes what is not kept yet now, and waits until it is on disk.
    void keepNow();
    // Continues the kept round `round`: its step from the beginning with its
    // flavor, or the decoration or share screen with its cupcake as it was.
    static void resume(const RoundFile::Contents& round,
                       const std::optional<CupcakeRecord>& cupcake);

  private:
    RoundKeeper() = default;
    // The kept round read at launch, checked against the game; a bad one is kept aside.
    std::optional<RoundFile::Contents> readKept(std::optional<CupcakeRecord>& cupcake);
    void follow(float dt);
    // The screen `name` came on.
    void stepShown(const std::string& name);
    // Where the cupcake stands now (changes, bites); none off its screens.
    std::optional<std::array<unsigned long, 3>> cupcakeState() const;
    // The round as it is now; none when there is no round to keep.
    std::optional<RoundFile::Contents> capture() const;
    void write(bool wait);
    void discard();

    std::string step_;  // the running screen's name
    // The class of the running screen's layer: its name is worked out only
    // when this changes, not every frame.
    const std::type_info* stepType_ = nullptr;
    bool inRound_ = false;
    bool written_ = false;  // the round as it is now is kept
    std::optional<std::array<unsigned long, 3>> keptState_;
    float settled_ = 0;  // seconds since the cupcake last changed
};
