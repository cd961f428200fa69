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
// expanded the frame loop stops, and a finish waits for the collapse. When it
// finishes it runs `loadingDoneCallback` (once) and removes itself. One
// overlay at a time; none while a full-screen advertisement is up.
class AdLoadingLayerBase : public engine::Layer, public AdsDelegate {
  public:
    static constexpr int kMinimumSeconds = 3;
    static constexpr int kMaximumSeconds = 5;

    // Run when the current overlay finishes; cleared when an overlay leaves the stage.
    static std::function<void()> loadingDoneCallback;

    // At the next frame, adds a new T to `parent` (null: the running scene) at
    // `zOrder`, loading the cross-promotion (true) or the interstitial (false),
    // unless an overlay exists or a full-screen advertisement is up.
    template <class T>
    static void showLoading(bool crossPromo, engine::Node* parent, int zOrder);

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

  private:
    void check(float dt);
    int elapsedSeconds() const;
    void finish();

    static inline AdLoadingLayerBase* current_ = nullptr;
    static inline bool pending_ = false;

    ADS_TYPE type_ = kTypeInterstitialAds;
    double startTime_ = 0;
    bool answered_ = false;  // shown (expanded) or failed
    bool expanded_ = false;
    bool finishing_ = false;
};

template <class T>
void AdLoadingLayerBase::showLoading(bool crossPromo, engine::Node* parent, int zOrder) {
    if (AdsManager::getInstance()->isFullScreenShowing()) {
        engine::log("ads: a full-screen advertisement is up; no loading overlay");
        return;
    }
    if (current_ || pending_)
        return;
    pending_ = true;
    engine::RefPtr<engine::Node> keptParent(parent);
    engine::Director::getInstance()->runNextFrame([crossPromo, keptParent, zOrder] {
        pending_ = false;
        if (current_ || AdsManager::getInstance()->isFullScreenShowing())
            return;
        engine::Node* target =
            keptParent ? keptParent.get() : engine::Director::getInstance()->getRunningScene();
        if (!target)
            return;
        T* overlay = T::create();
        if (!overlay)
            return;
        target->addChild(overlay, zOrder);
        overlay->startLoading(crossPromo ? kTypeCrosspromoAds : kTypeInterstitialAds);
    });
}
