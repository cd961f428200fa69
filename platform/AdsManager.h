#pragma once

#include <memory>

#include "platform/AdsService.h"

// The game's door to the advertising service. One per process, made on first
// use, never destroyed. Owns the service (the offline one unless replaced).
class AdsManager {
  public:
    static AdsManager* getInstance();

    void preloadAllAds();
    bool showAds(ADS_TYPE type);
    void removeAds(ADS_TYPE type);
    void setVisiable(ADS_TYPE type, bool visible);
    bool isFullScreenShowing() const;
    // Whether the service can ever show a full-screen advertisement.
    bool offersFullScreenAds() const;
    // The listener of the service's reports: the current loading overlay.
    void setDelegate(AdsDelegate* delegate);
    AdsDelegate* getDelegate() const;

    // Replaces the service (tests install a scripted one); null restores the offline one.
    void setService(std::unique_ptr<AdsService> service);
    AdsService* getService() const { return service_.get(); }

  private:
    AdsManager();
    std::unique_ptr<AdsService> service_;
};
