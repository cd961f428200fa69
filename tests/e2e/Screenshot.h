#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace e2e {

// A screenshot the game wrote, read once, for looking at many of its pixels.
class Screenshot {
  public:
    explicit Screenshot(const std::string& path);
    bool loaded() const { return width_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The colour at (x, y) from the lower-left corner, as the game's points
    // run (one pixel per point); transparent black outside the picture.
    SDL_Color at(int x, int y) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<SDL_Color> pixels_;  // top row first
};

}  // namespace e2e
