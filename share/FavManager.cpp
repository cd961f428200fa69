/*
 * Stores favorites as numbered files and derives the list from the names found in the directory.
 * addFavImage() takes a number from nextNumber(), holds it in saving_ while the file is written,
 * and moves the stored counter on when that succeeds. Deleting is a rename that bringBack() can
 * reverse until removeSetAside() erases the file. Here only getAllFavImage() fills the list, so
 * additions and renames show after its next call.
 */
#include "share/FavManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/scene/RenderTarget.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Settings.h"

namespace {
constexpr const char* kFileNumber = "fileNumber";
constexpr const char* kEverLaunch = "everLaunch";
constexpr const char* kFirstLaunch = "firstLaunch";
// Must agree with the prefix and suffix below, by which numberInName() reads back the names made
// here.
constexpr const char* kNameFormat = "favImage_%d.png";
constexpr const char* kNamePrefix = "favImage_";
constexpr const char* kNameSuffix = ".png";
constexpr const char* kSetAsideSuffix = ".deleted";

engine::Settings* settings() {
    return engine::Settings::getInstance();
}

// The number in a favorite's file name ("favImage_12.png" -> 12), written as
// "%d" writes it (no sign, no leading zero); none for any other name.
std::optional<int> numberInName(const std::string& name) {
    const std::string prefix = kNamePrefix, suffix = kNameSuffix;
    // At least one character must stand between prefix and suffix: the bare "favImage_.png" has
    // 13, the sum of both lengths, and is turned away.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return std::nullopt;
    std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Ten digits are as many as INT_MAX has, and the limit keeps std::stoll from throwing on a
    // longer run. "0" passes but "007" does not, since the number 7 would lead back to another
    // file, "favImage_7.png".
    if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0') ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long number = std::stoll(digits);
    if (number > INT_MAX)
        return std::nullopt;
    return static_cast<int>(number);
}

// The favorite `name` set aside as `name` + kSetAsideSuffix; none for any other name.
std::optional<std::string> setAsideOriginal(const std::string& name) {
    const std::string suffix = kSetAsideSuffix;
    if (!name.ends_with(suffix))
        return std::nullopt;
    std::string original = name.substr(0, name.size() - suffix.size());
    if (!numberInName(original))
        return std::nullopt;
    return original;
}

std::string writablePath(const std::string& name) {
    return engine::FileSystem::getInstance().getWritablePath() + name;
}

// The regular files of the writable directory, by name.
std::vector<std::string> filesPresent() {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(engine::FileSystem::getInstance().getWritablePath(),
                                                error);
    // increment(error) reports a failure where ++ would throw; the names read until then are still
    // returned.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::error_code typeError;
        if (entries->is_regular_file(typeError))
            names.push_back(entries->path().filename().string());
    }
    if (error)
        engine::logWarning("FavManager: cannot list the favorites: %s", error.message().c_str());
    return names;
}

// The numbers of the favorite pictures in the writable directory (also those
// set aside, with `setAside`), in increasing order.
std::vector<int> numbersPresent(bool setAside = false) {
    std::vector<int> numbers;
    for (const std::string& name : filesPresent()) {
        std::optional<std::string> original = setAside ? setAsideOriginal(name) : std::nullopt;
        std::optional<int> number = numberInName(original ? *original : name);
        if (number)
            numbers.push_back(*number);
    }
    // The directory gives no order. Sorting numbers rather than names puts 2 before 10, and
    // highestNumberPresent() relies on the largest being last.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}  // namespace

FavManager* FavManager::getInstance() {
    static auto* instance = new FavManager();
    return instance;
}

void FavManager::init() {
    favArray_ = engine::Array::create();
    settings()->expectKind(kFileNumber, engine::Settings::Kind::Number);
    settings()->expectKind(kEverLaunch, engine::Settings::Kind::Bool);
    settings()->expectKind(kFirstLaunch, engine::Settings::Kind::Bool);
    removeSetAside();  // deleted in a gallery that never closed: the deletion stands
}

void FavManager::checkFirstLaunch() {
    if (!settings()->getBoolForKey(kEverLaunch, false)) {
        settings()->setBoolForKey(kFirstLaunch, true);
        settings()->setBoolForKey(kEverLaunch, true);
    } else {
        settings()->setBoolForKey(kFirstLaunch, false);
    }
}

int FavManager::storedCounter() const {
    if (!settings()->hasKey(kFileNumber))
        return 0;
    // Read as a double so that a damaged value shows: 2.5 or 3000000000 is refused by the test
    // below, where reading an int could hide it. A NaN fails the same test.
    double value = settings()->getDoubleForKey(kFileNumber, std::nan(""));
    if (std::isnan(value) || value < 0 || value > INT_MAX || value != std::trunc(value)) {
        engine::logWarning("FavManager: \"%s\" is damaged; numbering from the pictures present",
                           kFileNumber);
        return 0;
    }
    return static_cast<int>(value);
}

int FavManager::highestNumberPresent() const {
    // A picture set aside may come back: its number stays taken.
    std::vector<int> numbers = numbersPresent(true);
    return numbers.empty() ? -1 : numbers.back();
}

// With counter 5, highest picture 7 and number 8 being written, the candidates are 5, 8 and 9, and
// 9 wins. The sums are made in long long, so INT_MAX + 1 does not overflow.
std::optional<int> FavManager::nextNumber() const {
    long long next = storedCounter();
    next = std::max(next, highestNumberPresent() + 1LL);
    if (!saving_.empty())
        next = std::max(next, *saving_.rbegin() + 1LL);
    // The counter stored after the save is number + 1, which must fit an int too.
    if (next >= INT_MAX)
        return std::nullopt;
    return static_cast<int>(next);
}

void FavManager::addFavImage(engine::RenderTarget* target, AddCallback done) {
    checkFirstLaunch();
    // Comes before nextNumber(), which reads the counter. Starting over at 0 causes no clash,
    // because the pictures present still push the number up.
    if (settings()->getBoolForKey(kFirstLaunch, false))
        settings()->setIntegerForKey(kFileNumber, 0);
    std::optional<int> number = nextNumber();
    if (!target || !number) {
        if (!number)
            engine::logWarning("FavManager: no favorite number left");
        if (done)
            done(false);
        return;
    }
    engine::String* name = engine::String::createWithFormat(kNameFormat, *number);
    // Taken before the write begins: until the file exists, only this set stops a second addition
    // from getting the same number.
    saving_.insert(*number);
    target->saveToFile(name->value(), [this, number = *number, done](bool ok, const std::string&) {
        saving_.erase(number);
        // Saves may finish out of order: if 9 ends first the counter is 10, and 8 ending later
        // must not pull it back to 9.
        if (ok && storedCounter() <= number)
            settings()->setIntegerForKey(kFileNumber, number + 1);
        if (done)
            done(ok);
    });
}

int FavManager::getAllFavImage() {
    if (!favArray_)
        init();
    favArray_->removeAllObjects();
    for (int number : numbersPresent())
        favArray_->addObject(engine::String::createWithFormat(kNameFormat, number));
    return storedCounter();
}

bool FavManager::setAside(const std::string& name) {
    if (!numberInName(name))
        return false;
    std::error_code error;
    std::filesystem::rename(writablePath(name), writablePath(name + kSetAsideSuffix), error);
    if (error)
        engine::logWarning("FavManager: cannot delete %s: %s", name.c_str(),
                           error.message().c_str());
    return !error;
}

bool FavManager::bringBack(const std::string& name) {
    if (!numberInName(name))
        return false;
    std::error_code error;
    // A rename can replace an existing file, so the name must be free; when that cannot be found
    // out, it counts as taken.
    if (std::filesystem::exists(writablePath(name), error) || error) {
        engine::logWarning("FavManager: %s is taken; the deleted picture stays deleted",
                           name.c_str());
        return false;
    }
    std::filesystem::rename(writablePath(name + kSetAsideSuffix), writablePath(name), error);
    if (error)
        engine::logWarning("FavManager: cannot bring back %s: %s", name.c_str(),
                           error.message().c_str());
    return !error;
}

void FavManager::removeSetAside() {
    for (const std::string& name : filesPresent()) {
        if (!setAsideOriginal(name))
            continue;
        std::error_code error;
        // remove() also returns false for a file already gone, which is no error and is not
        // logged.
        if (!std::filesystem::remove(writablePath(name), error) && error)
            engine::logWarning("FavManager: cannot remove %s: %s", name.c_str(),
                               error.message().c_str());
    }
}
