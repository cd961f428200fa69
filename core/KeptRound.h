#pragma once

#include <functional>
#include <optional>

// The round kept from an earlier run, as the home screen offers it: whether
// there is one and of which flavor, and what taking or declining the offer
// does (set by the round's keeper, flow/RoundKeeper). One per process.
class KeptRound {
  public:
    static KeptRound& getInstance();

    // The flavor of the round offered to continue; none when there is none.
    std::optional<int> offeredFlavor() const { return flavor_; }
    // Offers the round of `flavor`: `resume` takes it up, `discard` gives it up.
    void offer(int flavor, std::function<void()> resume, std::function<void()> discard);
    // Continues the offered round (nothing without one); the offer ends.
    void resume();
    // Gives the offered round up for good (nothing without one); the offer ends.
    void decline();
    // Ends the offer without taking or giving up the round (the run is over).
    void withdraw();

  private:
    KeptRound() = default;
    std::optional<int> flavor_;
    std::function<void()> resume_;
    std::function<void()> discard_;
};
