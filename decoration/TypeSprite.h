#pragma once

#include <string>

#include "engine/scene/Sprite.h"

// A type icon of the type selector: a sprite that shows its normal picture or,
// while selected, its highlighted picture (the same name with "_h.png" in place
// of the extension).
// Ownership: holds its textures like any sprite; nothing else.
class TypeSprite : public engine::Sprite {
  public:
    // An icon showing picture `fileName`, not selected; null if the picture cannot be loaded.
    static TypeSprite* create(const char* fileName);
    bool init(const char* fileName);
    using engine::Sprite::init;

    // On: toggles between the highlighted picture (selected) and the normal one (not
    // selected). Off: the normal picture, not selected.
    void setHighlighted(bool on);
    // The highlighted picture's name: the creation name with everything from its first
    // "." (at most 20 characters) replaced by "_h.png".
    std::string getHighLightedFileName() const;

    // Whether the highlighted picture is shown.
    virtual bool getSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }

    TypeSprite() = default;

  private:
    // Shows picture `name`, or the normal picture when `name` cannot be loaded.
    void showPicture(const std::string& name);

    bool selected_ = false;
    std::string fileName_;
};
