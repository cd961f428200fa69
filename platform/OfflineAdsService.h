#pragma once

#include <set>

#include "platform/AdsService.h"

// The advertising service the game ships with: it never touches the network
// and shows nothing. The banner's band stays empty; every full-screen
// advertisement reports at once that it could not be loaded, and the loading
// overlay, which has nothing to wait for, only lets the mascot greet.
class OfflineAdsService : public AdsService {
  public:
    void preloadAllAds() override;
    bool showAds(ADS_TYPE type) override;
    void removeAds(ADS_TYPE type) override;
    void setVisible(ADS_TYPE type, bool visible) override;
    bool isFullScreenShowing() const override { return false; }
    bool offersFullScreenAds() const override { return false; }

    // Whether the banner would be up (for tests and the log).
    bool isBannerShown() const { return bannerShown_; }
    bool isBannerVisible() const { return bannerVisible_; }

  private:
    bool bannerShown_ = false;
    bool bannerVisible_ = true;
};
