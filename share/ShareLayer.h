#pragma once

#include "engine/base/RefPtr.h"
#include "ui/BaseLayer.h"

namespace engine {
class RenderTarget;
class Scene;
}  // namespace engine

class MakeLayer;

// The last screen of a round, pushed over the decoration screen: the finished
// cupcake to bite away, add to the favorites, take back to decorating (last
// page) or leave for a new one (home). A banner at the top slides away when
// the first touch on the screen ends.
// Ownership: the composition is borrowed from the decoration screen; the
// screen holds a counted reference to it while it shows it. The banner is a
// child kept in a file-level variable, one share screen being alive at a time.
// The screen's tag says whether the banner is still up (121) or gone (123).
class ShareLayer : public BaseLayer {
  public:
    static constexpr int kBannerUpTag = 121;
    static constexpr int kBannerGoneTag = 123;
    static constexpr int kMessageUserData = 106;
    static constexpr float kBannerSeconds = 2;
    static constexpr float kShotScale = 0.2f;

    static engine::Scene* scene();
    static ShareLayer* create();
    bool init() override;
    ~ShareLayer() override;
    // Shows the banner ad and the last-page, favorites and home buttons.
    void onEnterTransitionDidFinish() override;

    // Stores a small picture of the cupcake as a favorite and says so.
    void favBtnClicked() override;
    // Draws the cupcake at a fifth of its size into a new canvas of the visible size.
    engine::RenderTarget* screenShot();
    // Drops the cupcake and goes home after the overlay.
    void newOneBtnClicked() override;

    // The cupcake shown (null when there is none).
    MakeLayer* getMakeLayer() const { return makeLayer_.get(); }
    // The banner of the screen alive (null when none).
    static engine::Sprite* getTopView();

  private:
    engine::RefPtr<MakeLayer> makeLayer_;
};
