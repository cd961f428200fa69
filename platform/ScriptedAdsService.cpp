/*
 * Keeps a record of requests and turns the report calls into delegate callbacks, so the caller
 * decides when an advertisement loads, fails, expands or collapses.
 */
#include "platform/ScriptedAdsService.h"

bool ScriptedAdsService::showAds(ADS_TYPE type) {
    shown.push_back(type);
    return type == kTypeBannerAds || showSucceeds;
}

void ScriptedAdsService::setVisible(ADS_TYPE type, bool visible) {
    if (type == kTypeBannerAds)
        bannerVisible = visible;
}

void ScriptedAdsService::reportLoaded(ADS_TYPE type) {
    if (AdsDelegate* delegate = getDelegate())
        delegate->onAdsLoaded(type);
}

void ScriptedAdsService::reportFailed(ADS_TYPE type) {
    if (AdsDelegate* delegate = getDelegate())
        delegate->onAdsLoadFailed(type);
}

void ScriptedAdsService::reportExpanded(ADS_TYPE type) {
    // Changed before the delegate is called, so a handler that asks isFullScreenShowing gets the
    // new state; reportCollapsed keeps the same order.
    fullScreenShowing = true;
    if (AdsDelegate* delegate = getDelegate())
        delegate->onAdsExpanded(type);
}

void ScriptedAdsService::reportCollapsed(ADS_TYPE type) {
    fullScreenShowing = false;
    if (AdsDelegate* delegate = getDelegate())
        delegate->onAdsCollapsed(type);
}
