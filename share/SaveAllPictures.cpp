/*
 * Copies favorites numbered above a stored mark into a pictures folder and reports progress as
 * text. A run reads the mark, posts one copy job per new favorite to the background worker, and
 * counts each job's report as it comes back. The last report ends the run and stores the mark if
 * it moved. The status text is built from the same counters, so it can be asked for during a run
 * or after it.
 */
#include "share/SaveAllPictures.h"

#include <cstdio>
#include <memory>

#include "engine/app/Director.h"
#include "engine/base/Array.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Settings.h"
#include "share/FavExport.h"
#include "share/FavManager.h"

namespace {
constexpr const char* kSavedUpTo = "picturesSavedUpTo";

engine::Settings* settings() {
    return engine::Settings::getInstance();
}

std::string pictures(int count) {
    return std::to_string(count) + (count == 1 ? " picture" : " pictures");
}

// "favImage_12.png" gives 12; a name that doesn't start with "favImage_" and a number gives -1.
int numberOf(const std::string& name) {
    int number = -1;
    return std::sscanf(name.c_str(), "favImage_%d.png", &number) == 1 ? number : -1;
}
}  // namespace

// The instance is never deleted, so the `this` held by a pending report stays valid.
SaveAllPictures* SaveAllPictures::getInstance() {
    static auto* instance = new SaveAllPictures();
    return instance;
}

void SaveAllPictures::init() {
    settings()->expectKind(kSavedUpTo, engine::Settings::Kind::Number);
}

bool SaveAllPictures::isRunning() const {
    // A run whose reports were dropped (the frame loop was torn down) is over.
    engine::BackgroundWork* worker = engine::Director::getInstance()->getBackgroundWork();
    return done_ < total_ && worker && worker->pendingCount() > 0;
}

void SaveAllPictures::start() {
    if (isRunning())
        return;
    // The default of -1 lets a picture numbered 0 count as new.
    savedUpTo_ = settings()->getIntegerForKey(kSavedUpTo, -1);
    total_ = done_ = saved_ = notSaved_ = 0;
    blocked_ = false;
    folder_ = FavExport::picturesFolder();

    FavManager* favorites = FavManager::getInstance();
    favorites->getAllFavImage();
    engine::Array* names = favorites->getFavArray();
    nothingToSave_ = !names || names->count() == 0;
    const std::string& data = engine::FileSystem::getInstance().getWritablePath();
    engine::BackgroundWork* worker = engine::Director::getInstance()->getBackgroundWork();
    for (size_t i = 0; names && i < names->count(); ++i) {
        auto* name = dynamic_cast<engine::String*>(names->objectAtIndex(i));
        int number = name ? numberOf(name->value()) : -1;
        // With the mark at -1 or above, this also drops entries without a number, a null `name`
        // among them, before `name` is used below.
        if (number <= savedUpTo_)
            continue;
        ++total_;
        // Shared by the job, which fills it, and the report, which reads it after this loop turn
        // has ended.
        auto copy = std::make_shared<FavExport::Copy>();
        std::string source = data + name->value(), folder = folder_;
        worker->post([copy, source, folder] { *copy = FavExport::copyPicture(source, folder); },
                     [this, copy, number, source] {
                         pictureDone(number, static_cast<int>(copy->outcome), source, copy->why);
                     });
    }
}

void SaveAllPictures::pictureDone(int number, int outcome, const std::string& source,
                                  const std::string& why) {
    // If 4 is saved, 5 fails and 6 is saved, the mark stays at 4 and the next run takes 5 and 6
    // again.
    auto result = static_cast<FavExport::Outcome>(outcome);
    if (result == FavExport::Outcome::Saved) {
        ++saved_;
    } else {
        ++notSaved_;
        engine::log("SaveAllPictures: %s not saved: %s", source.c_str(), why.c_str());
    }
    // Reports come in the order of the numbers: the mark passes every picture
    // saved or refused for good, and stops at the first one that failed.
    if (result == FavExport::Outcome::Failed)
        blocked_ = true;
    else if (!blocked_)
        savedUpTo_ = number;
    // Pictures that were not saved count as done too, or the run would never finish.
    if (++done_ == total_)
        finish();
}

// A run cut short doesn't get here, so the next one starts from the old mark.
void SaveAllPictures::finish() {
    if (savedUpTo_ != settings()->getIntegerForKey(kSavedUpTo, -1))
        settings()->setIntegerForKey(kSavedUpTo, savedUpTo_);
}

std::string SaveAllPictures::notice() const {
    if (isRunning())
        return "Saving pictures: " + std::to_string(done_) + " of " + std::to_string(total_);
    // Tested before the zero total, which is also true when there are no favorites.
    if (nothingToSave_)
        return "There are no pictures to save yet.";
    if (total_ == 0)
        return "Every picture is saved already, in " + folder_;
    std::string text = pictures(saved_) + " saved in " + folder_;
    if (notSaved_ > 0)
        text += "; " + pictures(notSaved_) + " could not be saved";
    return text;
}
