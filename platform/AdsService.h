#pragma once

// Kinds of advertisement.
enum ADS_TYPE {
    kTypeBannerAds = 2720,
    kTypeRectAds = 2721,
    kTypeInterstitialAds = 2722,
    kTypeCrosspromoAds = 2723,
    kTypeRewardedAds = 2724,
};

// What the advertising service reports back (to the current loading overlay).
class AdsDelegate {
  public:
    virtual ~AdsDelegate() = default;
    virtual void onAdsLoaded(ADS_TYPE type) = 0;
    virtual void onAdsLoadFailed(ADS_TYPE type) = 0;
    virtual void onAdsExpanded(ADS_TYPE type) = 0;
    virtual void onAdsCollapsed(ADS_TYPE type) = 0;
};

// The advertising service behind AdsManager. The game ships with the offline
// service; tests install a scripted one.
class AdsService {
  public:
    virtual ~AdsService() = default;
    virtual void preloadAllAds() = 0;
    // Shows an advertisement of `type`; false when it is not ready.
    virtual bool showAds(ADS_TYPE type) = 0;
    virtual void removeAds(ADS_TYPE type) = 0;
    virtual void setVisible(ADS_TYPE type, bool visible) = 0;
    virtual bool isFullScreenShowing() const = 0;
    // Whether a full-screen advertisement can ever come (false: the loading
    // overlay has nothing to wait for).
    virtual bool offersFullScreenAds() const { return true; }
    // The one listener of the service's reports (not owned; may be null).
    void setDelegate(AdsDelegate* delegate) { delegate_ = delegate; }
    AdsDelegate* getDelegate() const { return delegate_; }

  private:
    AdsDelegate* delegate_ = nullptr;
};
