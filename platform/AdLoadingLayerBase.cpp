/*
 * Runs the wait between accepting a screen change and making it. Entering the stage makes the
 * overlay the advertising delegate and hides the banner; startLoading() then asks for the
 * advertisement and schedules check(), which decides from the elapsed time and the delegate's
 * reports when to finish. The overlay ends either through finish(), which runs the stored move, or
 * through cancel(), which drops it. Both set finishing_, so that one ending does not set off the
 * other.
 */
#include "platform/AdLoadingLayerBase.h"

#include <cmath>

#include "engine/events/EventDispatcher.h"

std::function<void()> AdLoadingLayerBase::loadingDoneCallback;

bool AdLoadingLayerBase::refused() {
    if (AdsManager::getInstance()->isFullScreenShowing()) {
        engine::log("ads: a full-screen advertisement is up; no loading overlay");
        return true;
    }
    // pending_ covers the gap between acceptance and the next frame, when current_ is still null.
    // showLoading() clears it before asking again, or the overlay would refuse itself.
    return current_ || pending_ || engine::Director::getInstance()->isSceneChangePending();
}

void AdLoadingLayerBase::accepted() {
    pending_ = true;
    engine::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
}

bool AdLoadingLayerBase::init() {
    return Layer::init();
}

void AdLoadingLayerBase::onEnter() {
    Layer::onEnter();
    current_ = this;
    // A finger that went down before the overlay came must not act beneath it.
    engine::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    AdsManager::getInstance()->setDelegate(this);
    AdsManager::getInstance()->setVisiable(kTypeBannerAds, false);
}

void AdLoadingLayerBase::onExit() {
    Layer::onExit();
    // Compared with this, so that an overlay leaving late does not unregister another one that has
    // since taken its place.
    if (current_ == this)
        current_ = nullptr;
    if (AdsManager::getInstance()->getDelegate() == this)
        AdsManager::getInstance()->setDelegate(nullptr);
    AdsManager::getInstance()->setVisiable(kTypeBannerAds, true);
    loadingDoneCallback = nullptr;
    if (!finishing_)
        cancel();
}

// The screen beneath was covered or left before the overlay finished: the move
// is dropped and the overlay goes, so it does not come back with the screen.
void AdLoadingLayerBase::cancel() {
    finishing_ = true;
    unschedule("ads.check");
    // The reference keeps the overlay alive until the next frame, even if its parent lets go of it
    // first.
    engine::RefPtr<AdLoadingLayerBase> self(this);
    engine::Director::getInstance()->runNextFrame([self] { self->removeFromParentAndCleanup(true); });
}

void AdLoadingLayerBase::startLoading(ADS_TYPE type) {
    type_ = type;
    // type_ and the start time are set before showAds(), because a service may report from inside
    // that call and reports of another type are ignored.
    waitsForAdvertisement_ = AdsManager::getInstance()->offersFullScreenAds();
    startTime_ = engine::Director::getInstance()->getTotalTime();
    schedule([this](float dt) { check(dt); }, 0, "ads.check");
    AdsManager::getInstance()->showAds(type);
}

int AdLoadingLayerBase::elapsedSeconds() const {
    // The small addition absorbs rounding in summed frame times: 2.9999999 s counts as 3, not 2.
    return static_cast<int>(
        std::floor(engine::Director::getInstance()->getTotalTime() - startTime_ + 1e-6));
}

void AdLoadingLayerBase::check(float) {
    if (!waitsForAdvertisement_) {
        double elapsed = engine::Director::getInstance()->getTotalTime() - startTime_;
        if (greeted_ || elapsed >= kNothingToWaitForSeconds - 1e-6)
            finish();
        return;
    }
    int elapsed = elapsedSeconds();
    // Answered after 1 s, it finishes at 3 s; never answered, at 5 s. An expanded advertisement
    // holds it past either limit until the collapse.
    bool due = (answered_ && elapsed >= kMinimumSeconds) || elapsed >= kMaximumSeconds;
    if (due && !expanded_)
        finish();
}

void AdLoadingLayerBase::onAdsLoaded(ADS_TYPE type) {
    // The first request may have come before the advertisement was ready, so it is repeated now,
    // unless it was already shown or failed.
    if (type == type_ && !answered_)
        AdsManager::getInstance()->showAds(type);
}

void AdLoadingLayerBase::onAdsLoadFailed(ADS_TYPE type) {
    if (type == type_)
        answered_ = true;
}

void AdLoadingLayerBase::onAdsExpanded(ADS_TYPE type) {
    if (type != type_)
        return;
    answered_ = true;
    expanded_ = true;
    engine::Director::getInstance()->stopAnimation();
    engine::Director::getInstance()->pause();
}

void AdLoadingLayerBase::onAdsCollapsed(ADS_TYPE type) {
    if (type != type_)
        return;
    expanded_ = false;
    engine::Director::getInstance()->startAnimation();
    engine::Director::getInstance()->resume();
}

void AdLoadingLayerBase::finish() {
    if (finishing_)
        return;
    finishing_ = true;
    unschedule("ads.check");
    // Moved to a local so that it runs once and survives onExit(), which empties the static. A
    // moved-from function has no specified content, hence the explicit clearing.
    std::function<void()> done = std::move(loadingDoneCallback);
    loadingDoneCallback = nullptr;
    retain();  // the callback may change the screen; finish the removal first
    if (done)
        done();
    removeFromParentAndCleanup(true);
    release();
}
