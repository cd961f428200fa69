#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

// A picture with its size, and a frame for children placed inside it (in the
// picture's own space, from its lower-left corner). It does not take touches.
//
// The content size is the picture's; the anchor is (0.5, 0.5). A missing picture
// gives an empty view (zero size) and a log line.
// Ownership: retains its picture, which is drawn as part of it, not as a child.
class ImageView : public Node {
  public:
    // A view of picture file `name` ("" for an empty view).
    static ImageView* create(const std::string& name = "");
    bool init(const std::string& name);

    // Replaces the picture; the content size follows it.
    void setPicture(const std::string& name);
    // The file name of the picture ("" for none).
    const std::string& getPictureName() const { return pictureName_; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

    ImageView() = default;

  private:
    RefPtr<Sprite> picture_;
    std::string pictureName_;
};

}  // namespace engine
