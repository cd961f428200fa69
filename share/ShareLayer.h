#pragma once

#include "engine/base/RefPtr.h"
#include "ui/BaseLayer.h"

namespace engine {
class RenderTarget;
class Scene;
}  // namespace engine

class Celebration;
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
    // How long what is left of the cupcake takes to fade when it is all gone.
    static constexpr float kCrumbsFadeSeconds = 0.6f;
    static constexpr int kNotSavedTag = 107;  // the picture in the message of a failed save
    static constexpr int kBannerTag = 130;    // the banner at the top
    static constexpr int kCelebrationTag = 131;
    static constexpr int kCelebrationZ = 98;  // over the cupcake, under the bar's buttons (99)

    static engine::Scene* scene();
    static ShareLayer* create();
    bool init() override;
    ~ShareLayer() override;
    // Shows the banner ad and the last-page, favorites and home buttons, and cheers.
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Stores a picture of the cupcake as a favorite and, once it is written,
    // says so (or shows that it did not work).
    void favBtnClicked() override;
    // Draws the cupcake's whole design area (640 x 960) at full size into a new canvas.
    engine::RenderTarget* screenShot();
    // The message after an addition: the words when it was saved, a picture when not.
    void showFavoriteResult(bool saved);
    // Drops the cupcake and goes home after the overlay.
    void newOneBtnClicked() override;
    // Idle help: says how to take a bite.
    void showStepHelp() override;
    // Seconds after "Yummy!" that the screen says how to take a bite.
    static constexpr float kBiteLineDelay = 1.0f;

    // The cupcake shown (null when there is none).
    MakeLayer* getMakeLayer() const { return makeLayer_.get(); }
    Celebration* getCelebration() const { return celebration_; }

  private:
    // Puts the borrowed cupcake into eating (again with its bites when the screen is built again).
    void showCupcake();
    // After each bite: the mascot tastes the first, and the last one celebrates.
    void onBite();
    void stopListeningToBites();

    Celebration* celebration_ = nullptr;
    engine::RefPtr<MakeLayer> makeLayer_;
};
