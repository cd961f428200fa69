#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "share/FavPictures.h"
#include "ui/Dialog.h"
#include "ui/REScrollViewDelegate.h"

namespace engine {
class Array;
class Layer;
class Sprite;
}  // namespace engine

class REScrollView;

// The favorites carousel: the saved pictures side by side, each shown in a
// frame, on a strip that scrolls sideways. While the strip is dragged every
// frame shrinks with its distance from a fixed point of the screen; when the
// finger lifts the strip snaps to one picture, which gets the big frame, and
// the delete button deletes it after a confirmation. A deleted picture is only
// set aside while the gallery is open: the undo button beside the trash brings
// the newest one back, selected (FavManager). The pictures are decoded
// off the main thread, scaled down there for this screen and cut to the
// window's shape, and appear as they arrive, for the frames near the visible
// ones only (FavPictures).
// Ownership: retains the store's favorites list (the same object, refilled
// after a deletion) and the frames in `sp_Vec`; the scroll view, its container
// and the delete button are children (the fields do not own them). The scroll
// view and the dialogs are given this carousel as their listener and die with it.
class ScaleScrollView : public engine::Node, public REScrollViewDelegate, public DialogCallback {
  public:
    static constexpr int kFrameTag = 50;  // frame i has tag kFrameTag + i
    static constexpr int kClipTag = 50;   // the window node in a frame, and the picture in it
    static constexpr int kDeleteBtnTag = 211;
    static constexpr int kUndoBtnTag = 215;
    static constexpr int kScrollViewTag = 220;  // the strip's scroll view
    static constexpr int kDialogTag = Dialog::kTag;
    static constexpr const char* kDragSound = "sound/whoosh.mp3";  // once a drag begins
    static constexpr float kFrameSpacing = 250;  // strip points from one picture to the next
    // The strip's view in the carousel, and the first frame's centre on the strip.
    static constexpr engine::Vec2 kStripPosition{-40, 100};
    static constexpr engine::Size kStripSize{800, 700};
    static constexpr engine::Vec2 kFirstFrameAt{350, 350};
    // Centred under the big frame (x 95..525, y 120..780), so that it covers no picture.
    static constexpr engine::Vec2 kDeleteBtnPosition{310, 60};
    // Beside the trash, on its right; shown while a deleted picture can come back.
    static constexpr engine::Vec2 kUndoBtnPosition{450, 60};

    static ScaleScrollView* create();
    bool init() override;
    // The pictures the carousel itself draws (frames, the delete and undo buttons).
    static std::vector<std::string> picturesItShows();
    // How the favorites are made into thumbnails: the big frame's look, then the small one's.
    static std::vector<FrameWindow> frameWindows();

    // Builds the strip from the favorites list (nothing, and no delete button, when empty).
    void initScroll();
    // Dragging: every frame gets the small look, scaled by its distance from the fixed point.
    void didScroll(engine::ScrollView* view) override;
    // The scale reduction of `frame`: its distance from the fixed point in steps of 0.1.
    float checkOffset(engine::Node* frame);
    // Release: selects the picture the strip rests on and snaps the strip to it.
    void scrollViewTouchEnd(const engine::Vec2& location) override;
    // Makes the delete button visible.
    void showDeleteBtn();
    // Zooming is not used: does nothing.
    void didZoom(engine::ScrollView* view) override;
    // The delete button's callback: asks whether to delete the selected picture.
    void touchEvent(engine::Ref* sender, engine::TouchEventType type);
    // A yes to the delete question deletes the selected picture and rebuilds the strip.
    void onPositiveClick(void* data) override;
    // A no changes nothing (the dialog closes itself).
    void onNegativeClick(void* data) override;
    // Brings back the picture deleted last (while the gallery is open) and selects it.
    void undoDelete();

    // For the screen and tests: the index of the selected picture and the frames of the strip.
    int getCurIdx() const { return curIdx_; }
    const engine::Vector<engine::Sprite*>& getFrames() const { return sp_Vec; }
    // Whether the picture of frame `index` (in getFrames() order) is on screen.
    bool isPictureShown(size_t index) const { return pictures_.isShown(index); }

    ScaleScrollView() = default;

  private:
    // Gives `frame` the big (selected) or the small look: frame picture, where
    // the picture sits, its scale and the thumbnail it shows.
    void setFrameLook(engine::Sprite* frame, bool big);
    // Adds the frame of entry `index`, showing the picture at `path`.
    void addFrame(int index, const std::string& path);
    // Loads the pictures of the frames in and near the view when the strip
    // rests at content offset `offsetX`, and lets the others go.
    void keepPicturesNear(float offsetX);
    // Builds the strip again from the favorites in the folder, the first one selected.
    void rebuild();

    engine::RefPtr<engine::Array> favArray_;
    REScrollView* scrollView_ = nullptr;
    engine::Vector<engine::Sprite*> sp_Vec;
    engine::Sprite* bigFrame_ = nullptr;  // the frame with the big look, if any (in sp_Vec)
    int curIdx_ = 0;
    bool dragHeard_ = false;  // the drag of the finger down now has had its whoosh
    engine::Layer* container_ = nullptr;
    engine::Button* deleteBtn_ = nullptr;
    engine::Button* undoBtn_ = nullptr;
    std::vector<std::string> deleted_;  // set aside by this gallery, newest last
    FavPictures pictures_;              // in sp_Vec order
};
