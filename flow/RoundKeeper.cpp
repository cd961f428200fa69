/*
 * Watches the running screen once a frame and mirrors the round into a file. A change of screen
 * goes through stepShown, which begins, writes or drops the round; on the cupcake screens follow
 * also compares a small fingerprint of the cupcake and writes once it has settled. Each write is
 * captured and encoded on the calling thread, then handed to the engine's worker, which also does
 * the deletions, so the two keep their order. At launch start reads the file back and offers it,
 * and resume rebuilds the screens from it.
 */
#include "flow/RoundKeeper.h"

#include <cstdio>
#include <memory>

#include "brush/EatScribbleView.h"
#include "core/Config.h"
#include "core/GameMaster.h"
#include "core/KeptRound.h"
#include "core/Round.h"
#include "core/ScreenName.h"
#include "decoration/DecorationLayer.h"
#include "decoration/MakeLayer.h"
#include "engine/app/Director.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "platform/AdsManager.h"
#include "share/Celebration.h"
#include "share/ShareLayer.h"

using namespace engine;

namespace {

// These two must match the names in the table of gameRound, since they are compared with step
// names and passed to goToStep.
constexpr const char* kDecoration = "DecorationLayer";
constexpr const char* kShare = "ShareLayer";
constexpr const char* kFollowKey = "roundKeeper";

// The steps a round is kept on: from mixing (a flavor is chosen) to sharing.
bool isKeptStep(const std::string& name) {
    const Round* round = GameMaster::getInstance()->getRound();
    if (!round)
        return false;
    // Raised only after the comparison, so FlavorPickLayer itself is not kept. Side screens are
    // not among the steps, so opening FavLayer during a round neither writes nor ends it.
    bool afterPick = false;
    for (const Step& step : round->steps) {
        if (afterPick && name == step.name)
            return true;
        afterPick = afterPick || std::string(step.name) == "FlavorPickLayer";
    }
    return false;
}

bool hasCupcake(const std::string& step) {
    return step == kDecoration || step == kShare;
}

// The share screen while it runs, else null.
ShareLayer* runningShareLayer() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene)
        return nullptr;
    for (Node* child : scene->getChildren())
        if (auto* share = dynamic_cast<ShareLayer*>(child))
            return share;
    return nullptr;
}

// Runs `work` on the engine's worker (in order with the writes before it), then
// `done` on the main thread; both at once where there is no worker.
void onWorker(std::function<void()> work, std::function<void()> done) {
    if (BackgroundWork* worker = Director::getInstance()->getBackgroundWork()) {
        worker->post(std::move(work), std::move(done));
        return;
    }
    work();
    done();
}

}  // namespace

RoundKeeper& RoundKeeper::getInstance() {
    static auto* keeper = new RoundKeeper();
    return *keeper;
}

void RoundKeeper::start() {
    // Clears what an earlier start left, so a second call does not follow the round twice.
    stop();
    std::optional<CupcakeRecord> cupcake;
    // The offer holds copies of the round and the cupcake, so it does not depend on the file or on
    // these locals later.
    if (std::optional<RoundFile::Contents> kept = readKept(cupcake)) {
        KeptRound::getInstance().offer(
            kept->flavor, [round = *kept, cupcake] { resume(round, cupcake); },
            [this] { discard(); });
    }
    Director::getInstance()->getScheduler()->schedule(
        [this](float dt) { follow(dt); }, this, 0, Scheduler::kRepeatForever, 0, false, kFollowKey);
}

void RoundKeeper::stop() {
    KeptRound::getInstance().withdraw();
    Director::getInstance()->getScheduler()->unschedule(kFollowKey, this);
    step_.clear();
    stepType_ = nullptr;
    inRound_ = false;
    written_ = false;
    keptState_.reset();
    settled_ = 0;
}

std::optional<RoundFile::Contents> RoundKeeper::readKept(std::optional<CupcakeRecord>& cupcake) {
    std::optional<RoundFile::Contents> kept = RoundFile::read();
    if (!kept)
        return std::nullopt;
    std::string why;
    // The cheap checks come first, and the cupcake is decoded only for a step that has one. An
    // empty `why` afterwards means that the round passed.
    if (kept->flavor < 0 || kept->flavor >= Config::kFlavorCount)
        why = "names no flavor of the game";
    else if (!isKeptStep(kept->step))
        why = "names no step a round is kept on";
    else if (hasCupcake(kept->step) && !(cupcake = CupcakeRecord::decode(kept->cupcake, why)))
        why = "holds a damaged cupcake (" + why + ")";
    if (why.empty())
        return kept;
    cupcake.reset();
    RoundFile::keepAside(why);
    return std::nullopt;
}

void RoundKeeper::follow(float dt) {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    Node* layer = scene && scene->getChildrenCount() > 0 ? scene->getChildren()[0] : nullptr;
    // Null while no scene or layer is there, which also counts as a change when a layer was there
    // before.
    const std::type_info* type = layer ? &typeid(*layer) : nullptr;
    if (type != stepType_) {
        stepType_ = type;
        std::string name = screenName(scene);
        if (name != step_) {
            // Set before stepShown, because cupcakeState and capture read step_.
            step_ = name;
            stepShown(name);
        }
    }
    if (!inRound_ || !hasCupcake(step_))
        return;
    std::optional<std::array<unsigned long, 3>> state = cupcakeState();
    if (!state) {
        discard();  // the share screen let the cupcake go: the round is over
        return;
    }
    // A change restarts the wait, so a quick run of changes ends in one write. At 60 frames a
    // second, 0.4 s is about 24 quiet frames.
    if (state != keptState_) {
        keptState_ = state;
        written_ = false;
        settled_ = 0;
        return;
    }
    settled_ += dt;
    // The time goes on counting under a resting finger, so after a long hold the write comes on
    // the first frame without touches.
    if (!written_ && settled_ >= kSettleSeconds &&
        director->getEventDispatcher()->getActiveTouchCount() == 0)
        write(false);
}

void RoundKeeper::stepShown(const std::string& name) {
    if (isKeptStep(name)) {
        inRound_ = true;
        // Taken as the baseline here, so that the next frame does not see a change and write the
        // same cupcake again.
        keptState_ = cupcakeState();
        settled_ = 0;
        write(false);
        return;
    }
    if (name == "FlavorPickLayer") {
        KeptRound::getInstance().decline();  // the offer is not taken: a new round starts
        if (inRound_)
            discard();
    } else if (name == "HomeLayer" && inRound_) {
        discard();  // back home from a step: the round is given up
    }
}

std::optional<std::array<unsigned long, 3>> RoundKeeper::cupcakeState() const {
    MakeLayer* make = DecorationLayer::getMakeLayer();
    if (!make || !hasCupcake(step_))
        return std::nullopt;
    // On the share screen the cupcake counts only while that screen shows this very MakeLayer;
    // none here makes follow discard the round.
    if (step_ == kShare) {
        ShareLayer* share = runningShareLayer();
        if (!share || share->getMakeLayer() != make)
            return std::nullopt;
        // All gone: the round is finished.
        if (share->getCelebration() && share->getCelebration()->isAllGone())
            return std::nullopt;
    }
    unsigned long cake = make->getCupcakeLayer() ? make->getCupcakeLayer()->getBites().size() : 0;
    unsigned long items = make->getEatLayer() ? make->getEatLayer()->getBites().size() : 0;
    // Only equality matters: one more bite in the cake turns {7, 2, 0} into {7, 3, 0}, which
    // follow takes as a change.
    return std::array<unsigned long, 3>{make->getHistory().revision(), cake, items};
}

std::optional<RoundFile::Contents> RoundKeeper::capture() const {
    if (!inRound_ || !isKeptStep(step_))
        return std::nullopt;
    RoundFile::Contents round;
    round.flavor = GameMaster::getInstance()->getFlavor();
    round.step = step_;
    if (hasCupcake(step_)) {
        MakeLayer* make = DecorationLayer::getMakeLayer();
        // Asking for the state also refuses a cupcake that is finished or no longer shown. The
        // baking steps skip this and leave the cupcake bytes empty.
        if (!make || !cupcakeState())
            return std::nullopt;
        round.cupcake = make->record().encode();
    }
    return round;
}

void RoundKeeper::write(bool wait) {
    std::optional<RoundFile::Contents> round = capture();
    if (!round)
        return;
    // Means handed over, not yet on disk, which is why keepNow waits for the worker even when this
    // is set.
    written_ = true;
    // Shared, because the work and its completion are separate callbacks that outlive this call;
    // `error` carries the result from one to the other.
    auto bytes = std::make_shared<std::vector<uint8_t>>(RoundFile::encode(*round));
    auto error = std::make_shared<std::string>();
    std::string path = RoundFile::path();
    onWorker([bytes, error, path] { *error = RoundFile::writeBytes(path, *bytes); },
             [error, path] {
                 if (!error->empty())
                     logWarning("RoundKeeper: cannot keep the round in %s (%s)", path.c_str(),
                                error->c_str());
             });
    // Without a worker onWorker has already done the write, so there is nothing to wait for.
    if (wait)
        if (BackgroundWork* worker = Director::getInstance()->getBackgroundWork())
            worker->waitUntilIdle();
}

void RoundKeeper::keepNow() {
    if (!written_)
        write(true);
    else if (BackgroundWork* worker = Director::getInstance()->getBackgroundWork())
        worker->waitUntilIdle();
}

void RoundKeeper::discard() {
    inRound_ = false;
    written_ = false;
    keptState_.reset();
    std::string path = RoundFile::path();
    // Behind the writes already under way, which would otherwise bring it back.
    onWorker([path] { std::remove(path.c_str()); }, [] {});
}

void RoundKeeper::resume(const RoundFile::Contents& round,
                         const std::optional<CupcakeRecord>& cupcake) {
    // inRound_ is not touched here: follow sees the new screen on a later frame and stepShown
    // takes the round up again, with the flavor read back from GameMaster.
    GameMaster* master = GameMaster::getInstance();
    master->setFlavor(round.flavor);
    if (!hasCupcake(round.step) || !cupcake) {
        master->goToStep(round.step);
    } else {
        // Sharing also goes through decoration, whose MakeLayer holds the cupcake that the share
        // screen then shows. It is rebuilt before it is handed on, and its bites are put back only
        // once the share screen has been entered.
        master->goToStep(kDecoration);
        MakeLayer* make = DecorationLayer::getMakeLayer();
        if (make)
            make->rebuild(*cupcake);
        if (make && round.step == kShare) {
            master->setMakeNode(make);
            master->goToStep(kShare);
            make->takeKeptBites(*cupcake);
        }
    }
    AdsManager::getInstance()->showAds(kTypeBannerAds);
}
