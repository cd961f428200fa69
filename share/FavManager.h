#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/base/RefPtr.h"

namespace engine {
class Array;
class RenderTarget;
}  // namespace engine

// The player's favorite cupcakes: one PNG file each, "favImage_<n>.png" in the
// writable directory. The favorites are the numbered files that exist; there
// is no index file. The persisted counter "fileNumber" keeps the numbers of
// deleted pictures from coming back: a new picture gets a number above the
// counter, above every picture present and above every save still under way,
// so an addition never replaces a file. One per process, made on first use,
// never destroyed.
// Ownership: retains the favorites list, which the carousel shares.
class FavManager {
  public:
    // Told whether the picture was written (on the main thread, at the next frame).
    using AddCallback = std::function<void(bool saved)>;

    static FavManager* getInstance();

    // Creates the empty favorites list.
    void init();
    // Keeps "everLaunch" and "firstLaunch" up to date (first addition ever or not).
    void checkFirstLaunch();
    // Saves the canvas's picture as the next favorite (written at the next frame)
    // and tells `done` how it went. The counter moves past the picture's number
    // only once the file is written; a save that fails leaves the counter as it was.
    void addFavImage(engine::RenderTarget* target, AddCallback done = {});
    // The favorites list: file names (not paths), in increasing number order.
    engine::Array* getFavArray() const { return favArray_.get(); }
    // Refills the list from the favorite pictures in the writable directory;
    // returns "fileNumber" (0 when unset or damaged).
    int getAllFavImage();
    // The number the next picture gets; none when the numbers have run out.
    std::optional<int> nextNumber() const;

    // A deleted favorite is first set aside ("favImage_<n>.png.deleted", left
    // out of the list but keeping its number), so that it can be brought back;
    // the set-aside pictures are removed for good when the gallery closes, and
    // at the next start when the game ended before that.
    // Sets favorite `name` aside; false (with a log line) when it cannot be.
    bool setAside(const std::string& name);
    // Brings favorite `name` back from aside; false when it is not there or its
    // name is taken meanwhile (then it stays aside).
    bool bringBack(const std::string& name);
    // Removes every picture set aside.
    void removeSetAside();

  private:
    FavManager() = default;
    // The stored counter; 0 (with a log line) when it is not a whole number >= 0.
    int storedCounter() const;
    // The highest number of a favorite picture present, or -1.
    int highestNumberPresent() const;

    engine::RefPtr<engine::Array> favArray_;
    std::set<int> saving_;  // numbers of the pictures being written
};
