/*
 * Answers every request on the spot: a banner request sets a flag and succeeds, a kTypeRectAds
 * request fails silently, and other kinds fail after the delegate is told.
 */
#include "platform/OfflineAdsService.h"

#include "engine/base/Log.h"

void OfflineAdsService::preloadAllAds() {
    engine::log("ads: offline, nothing to preload");
}

bool OfflineAdsService::showAds(ADS_TYPE type) {
    if (type == kTypeBannerAds) {
        bannerShown_ = true;
        return true;
    }
    if (type == kTypeRectAds)
        return false;
    engine::log("ads: offline, advertisement %d not available", type);
    // The failure is reported before showAds returns, so the delegate's handler runs inside the
    // caller's own call.
    if (AdsDelegate* delegate = getDelegate())
        delegate->onAdsLoadFailed(type);
    return false;
}

void OfflineAdsService::removeAds(ADS_TYPE type) {
    if (type == kTypeBannerAds)
        bannerShown_ = false;
}

void OfflineAdsService::setVisible(ADS_TYPE type, bool visible) {
    if (type == kTypeBannerAds)
        bannerVisible_ = visible;
}
