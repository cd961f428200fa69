#include "share/FavManager.h"

#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/scene/RenderTarget.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Settings.h"

namespace {
constexpr const char* kFileNumber = "fileNumber";
constexpr const char* kEverLaunch = "everLaunch";
constexpr const char* kFirstLaunch = "firstLaunch";
constexpr const char* kNameFormat = "favImage_%d.png";

engine::Settings* settings() {
    return engine::Settings::getInstance();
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

void FavManager::addFavImage(engine::RenderTarget* target) {
    checkFirstLaunch();
    int number = 0;
    if (settings()->getBoolForKey(kFirstLaunch, false)) {
        settings()->setIntegerForKey(kFileNumber, 0);
    } else {
        number = settings()->getIntegerForKey(kFileNumber, 0);
    }
    engine::String* name =
        engine::String::createWithFormat(kNameFormat, settings()->getIntegerForKey(kFileNumber, 0));
    settings()->setIntegerForKey(kFileNumber, number + 1);
    if (target)
        target->saveToFile(name->value());
}

int FavManager::getAllFavImage() {
    if (!favArray_)
        init();
    favArray_->removeAllObjects();
    int count = settings()->getIntegerForKey(kFileNumber, 0);
    engine::FileSystem& files = engine::FileSystem::getInstance();
    for (int i = 0; i < count; ++i) {
        engine::String* name = engine::String::createWithFormat(kNameFormat, i);
        if (files.isFileExist(files.getWritablePath() + name->value()))
            favArray_->addObject(name);
    }
    return count;
}
