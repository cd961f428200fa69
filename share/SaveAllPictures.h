#pragma once

#include <string>

// "Save all pictures" of the grown-ups' corner: copies the favorites that no
// run saved before into the Pictures folder, one job a picture on the
// background worker, so a frame never waits for a file. It goes on when the
// corner is left. The highest favorite number saved is remembered (setting
// "picturesSavedUpTo", written once when a run ends), so the next run copies
// only newer favorites; a picture that could not be written is tried again
// next time. One run at a time; one per process, made on first use.
class SaveAllPictures {
  public:
    static SaveAllPictures* getInstance();

    // Declares the stored mark a number (at launch, before it is read).
    void init();

    // Starts a run unless one is under way. With nothing new to save it ends
    // at once, and notice() says so.
    void start();
    bool isRunning() const;
    // Pictures of the run handled so far, and in all.
    int done() const { return done_; }
    int total() const { return total_; }
    // What the run under way or the last one says, for the corner's notice.
    std::string notice() const;

  private:
    SaveAllPictures() = default;
    void pictureDone(int number, int outcome, const std::string& source, const std::string& why);
    void finish();

    int total_ = 0, done_ = 0, saved_ = 0, notSaved_ = 0;
    int savedUpTo_ = -1;          // the mark as it will be written
    bool blocked_ = false;        // a picture failed: the mark stops before it
    bool nothingToSave_ = false;  // the last run found no favorite at all
    std::string folder_;
};
