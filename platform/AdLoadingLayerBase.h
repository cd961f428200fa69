#pragma once

#include <functional>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "platform/AdsManager.h"

// The full-screen overlay shown while an interstitial or cross-promotion
// advertisement is fetched and shown, before certain screen changes.
//
// It stays at least kMinimumSeconds once the advertisement was shown or failed,
// and at most kMaximumSeconds when nothing answers; while an advertisement is
// expanded the frame loop stops, and a finish waits for the collapse. With a
// service that can never show one (the offline build) there is nothing to
// wait for: it finishes once its greeting is over, within
// kNothingToWaitForSeconds, so a child is not kept waiting. When it
// finishes it runs `loadingDoneCallback` (once) and removes itself. One
// overlay at a time; none while a full-screen advertisement is up.
//
// The move in `loadingDoneCallback` either happens or is cancelled: accepting
// an overlay cancels every touch in progress (a finger held on another button
// cannot fire under it), an overlay is refused while a scene change is already
// waiting, and an overlay whose screen leaves the stage before it finishes
// drops its move and removes itself, so the screen comes back usable.
class AdLoadingLayerBase : public engine::Layer, public AdsDelegate {
  public:
    static constexpr int kMinimumSeconds = 3;
    static constexpr int kMaximumSeconds = 5;
    static constexpr float kNothingToWaitForSeconds = 1;

    // Run when the current overlay finishes; cleared when an overlay leaves the stage.
    static std::function<void()> loadingDoneCallback;

    // At the next frame, adds a new T to `parent` (null: the running scene) at
    // `zOrder`, loading the cross-promotion (true) or the interstitial (false).
    // Returns false, and shows nothing, while an overlay exists or is on its
    // way, a full-screen advertisement is up or a scene change waits; only
    // after true may the caller set `loadingDoneCallback`.
    template <class T>
    static bool showLoading(bool crossPromo, engine::Node* parent, int zOrder);

    // The overlay on screen, or null.
    static AdLoadingLayerBase* current() { return current_; }

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onAdsLoaded(ADS_TYPE type) override;
    void onAdsLoadFailed(ADS_TYPE type) override;
    void onAdsExpanded(ADS_TYPE type) override;
    void onAdsCollapsed(ADS_TYPE type) override;

    ADS_TYPE getAdsType() const { return type_; }

  protected:
    // Starts loading the advertisement of `type`.
    void startLoading(ADS_TYPE type);
    // The look's greeting has played out: with nothing to wait for, it finishes.
    void greetingFinished() { greeted_ = true; }

  private:
    void check(float dt);
    int elapsedSeconds() const;
    void finish();
    void cancel();
    static bool refused();
    static void accepted();

    static inline AdLoadingLayerBase* current_ = nullptr;
    static inline bool pending_ = false;

    ADS_TYPE type_ = kTypeInterstitialAds;
    double startTime_ = 0;
    bool answered_ = false;  // shown (expanded) or failed
    bool expanded_ = false;
    bool finishing_ = false;
    bool waitsForAdvertisement_ = true;
    bool greeted_ = false;
};

template <class T>
bool AdLoadingLayerBase::showLoading(bool crossPromo, engine::Node* parent, int zOrder) {
    if (refused())
        return false;
    accepted();
    engine::RefPtr<engine::Node> keptParent(parent);
    engine::Director::getInstance()->runNextFrame([crossPromo, keptParent, zOrder] {
        pending_ = false;
        engine::Node* target =
            keptParent ? keptParent.get() : engine::Director::getInstance()->getRunningScene();
        T* overlay = refused() || !target ? nullptr : T::create();
        if (!overlay) {
            loadingDoneCallback = nullptr;  // the move is cancelled
            return;
        }
        target->addChild(overlay, zOrder);
        overlay->startLoading(crossPromo ? kTypeCrosspromoAds : kTypeInterstitialAds);
    });
    return true;
}
