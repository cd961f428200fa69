#pragma once

#include "engine/base/RefPtr.h"

namespace engine {
class Array;
class RenderTarget;
}  // namespace engine

// The player's favorite cupcakes: one PNG file each, "favImage_<n>.png" in the
// writable directory, numbered by the persisted counter "fileNumber". There is
// no index file: the favorites are the numbered files that exist below the
// counter. One per process, made on first use, never destroyed.
// Ownership: retains the favorites list, which the carousel shares.
class FavManager {
  public:
    static FavManager* getInstance();

    // Creates the empty favorites list.
    void init();
    // Keeps "everLaunch" and "firstLaunch" up to date (first addition ever or not).
    void checkFirstLaunch();
    // Saves the canvas's picture as the next favorite (written at the next frame).
    void addFavImage(engine::RenderTarget* target);
    // The favorites list: file names (not paths), in increasing number order.
    engine::Array* getFavArray() const { return favArray_.get(); }
    // Refills the list from the files that exist; returns "fileNumber".
    int getAllFavImage();

  private:
    FavManager() = default;
    engine::RefPtr<engine::Array> favArray_;
};
