#pragma once

#include <vector>

#include "platform/AdsService.h"

// An advertising service driven by its caller, for tests: it records what the
// game asked for, and reports loaded, failed, expanded or collapsed when told.
class ScriptedAdsService : public AdsService {
  public:
    void preloadAllAds() override { ++preloads; }
    bool showAds(ADS_TYPE type) override;
    void removeAds(ADS_TYPE type) override { removed.push_back(type); }
    void setVisible(ADS_TYPE type, bool visible) override;
    bool isFullScreenShowing() const override { return fullScreenShowing; }

    // Reports to the delegate (the overlay), if any.
    void reportLoaded(ADS_TYPE type);
    void reportFailed(ADS_TYPE type);
    // Expanded also counts as a full-screen advertisement showing until collapsed.
    void reportExpanded(ADS_TYPE type);
    void reportCollapsed(ADS_TYPE type);

    // What showAds answers for full-screen kinds (the banner always shows).
    bool showSucceeds = false;
    bool fullScreenShowing = false;
    int preloads = 0;
    std::vector<ADS_TYPE> shown;
    std::vector<ADS_TYPE> removed;
    bool bannerVisible = true;
};
