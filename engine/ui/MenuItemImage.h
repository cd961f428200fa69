#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace engine {

// A menu item drawn with pictures: the normal one, the selected one while a
// finger is on it, the disabled one while disabled (the normal one when a
// picture is missing). The content size is the normal picture's.
// Ownership: retains its pictures, drawn as part of it, not as children; its
// own children (labels and the like) are drawn over them.
class MenuItemImage : public MenuItem {
  public:
    // An item of picture files (an empty name means none) calling `callback` when activated.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Callback callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback);
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
              Callback callback);

    // Replace a picture; the content size follows the normal one.
    void setNormalPicture(const std::string& name);
    void setSelectedPicture(const std::string& name);
    void setDisabledPicture(const std::string& name);

    // The size the widget keeps when its normal picture is missing; it then
    // shows a plain panel of that size and takes touches as usual. Zero (the
    // default) leaves such a widget without size.
    void setFallbackSize(const Size& size);

    void draw(Renderer* renderer, const AffineTransform& transform) override;

    MenuItemImage() = default;

  private:
    void placePictures();
    void fitContent();
    Sprite* shownPicture() const;

    RefPtr<Sprite> normalPicture_, selectedPicture_, disabledPicture_;
    Size fallbackSize_;
    RefPtr<Sprite> fallback_;  // shown while the normal picture is missing
};

}  // namespace engine
