/*
 * Forwards the game's advertising calls to the one service it owns. The constructor installs the
 * offline service and setService() never leaves the pointer null, so the forwarding methods use it
 * unchecked.
 */
#include "platform/AdsManager.h"

#include "platform/OfflineAdsService.h"

AdsManager* AdsManager::getInstance() {
    static auto* instance = new AdsManager();
    return instance;
}

AdsManager::AdsManager() : service_(std::make_unique<OfflineAdsService>()) {}

void AdsManager::preloadAllAds() {
    service_->preloadAllAds();
}

bool AdsManager::showAds(ADS_TYPE type) {
    return service_->showAds(type);
}

void AdsManager::removeAds(ADS_TYPE type) {
    service_->removeAds(type);
}

void AdsManager::setVisiable(ADS_TYPE type, bool visible) {
    service_->setVisible(type, visible);
}

bool AdsManager::isFullScreenShowing() const {
    return service_->isFullScreenShowing();
}

bool AdsManager::offersFullScreenAds() const {
    return service_->offersFullScreenAds();
}

void AdsManager::setDelegate(AdsDelegate* delegate) {
    service_->setDelegate(delegate);
}

AdsDelegate* AdsManager::getDelegate() const {
    return service_->getDelegate();
}

void AdsManager::setService(std::unique_ptr<AdsService> service) {
    // The listener is stored in the service itself, so it is read before the old service is
    // destroyed and handed to the new one. Otherwise an overlay on screen would hear no more
    // reports.
    AdsDelegate* delegate = service_->getDelegate();
    service_ = service ? std::move(service) : std::make_unique<OfflineAdsService>();
    service_->setDelegate(delegate);
}
