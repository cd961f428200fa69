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
    if (!flavor_)
        return;
    std::function<void()> resume = std::move(resume_);
    flavor_.reset();
    discard_ = nullptr;
    if (resume)
        resume();
}

void KeptRound::decline() {
    if (!flavor_)
        return;
    std::function<void()> discard = std::move(discard_);
    flavor_.reset();
    resume_ = nullptr;
    if (discard)
        discard();
}

void KeptRound::withdraw() {
    flavor_.reset();
    resume_ = nullptr;
    discard_ = nullptr;
}
