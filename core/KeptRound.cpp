/*
 * Holds one offer at a time: taking or declining it empties the holder first, then runs the
 * matching callback.
 */
#include "core/KeptRound.h"

#include <utility>

KeptRound& KeptRound::getInstance() {
    static KeptRound instance;
    return instance;
}

void KeptRound::offer(int flavor, std::function<void()> resume, std::function<void()> discard) {
    flavor_ = flavor;
    resume_ = std::move(resume);
    discard_ = std::move(discard);
}

void KeptRound::resume() {
    std::function<void()> resume = std::move(resume_);
    bool offered = flavor_.has_value();
    // Withdrawn before the callback runs, so a new offer made from inside it is not wiped.
    withdraw();
    if (offered && resume)
        resume();
}

void KeptRound::decline() {
    std::function<void()> discard = std::move(discard_);
    bool offered = flavor_.has_value();
    withdraw();
    if (offered && discard)
        discard();
}

void KeptRound::withdraw() {
    flavor_.reset();
    resume_ = nullptr;
    discard_ = nullptr;
}
