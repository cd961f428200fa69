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
constexpr const char* kNameFormat = "favImage_%d.png";
constexpr const char* kNamePrefix = "favImage_";
constexpr const char* kNameSuffix = ".png";

engine::Settings* settings() {
    return engine::Settings::getInstance();
}

// The number in a favorite's file name ("favImage_12.png" -> 12), written as
// "%d" writes it (no sign, no leading zero); none for any other name.
std::optional<int> numberInName(const std::string& name) {
    const std::string prefix = kNamePrefix, suffix = kNameSuffix;
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return std::nullopt;
    std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0') ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long number = std::stoll(digits);
    if (number > INT_MAX)
        return std::nullopt;
    return static_cast<int>(number);
}

// The numbers of the favorite pictures in the writable directory, in increasing order.
std::vector<int> numbersPresent() {
    std::vector<int> numbers;
    std::error_code error;
    std::filesystem::directory_iterator entries(engine::FileSystem::getInstance().getWritablePath(),
                                                error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::optional<int> number = numberInName(entries->path().filename().string());
        std::error_code typeError;
        if (number && entries->is_regular_file(typeError))
            numbers.push_back(*number);
    }
    if (error)
        engine::logWarning("FavManager: cannot list the favorites: %s", error.message().c_str());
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
    double value = settings()->getDoubleForKey(kFileNumber, std::nan(""));
    if (std::isnan(value) || value < 0 || value > INT_MAX || value != std::trunc(value)) {
        engine::logWarning("FavManager: \"%s\" is damaged; numbering from the pictures present",
                    kFileNumber);
        return 0;
    }
    return static_cast<int>(value);
}

int FavManager::highestNumberPresent() const {
    std::vector<int> numbers = numbersPresent();
    return numbers.empty() ? -1 : numbers.back();
}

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
    saving_.insert(*number);
    target->saveToFile(name->value(), [this, number = *number, done](bool ok, const std::string&) {
        saving_.erase(number);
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
