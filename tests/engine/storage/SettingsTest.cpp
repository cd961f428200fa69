/*
 * Checks the settings store through the file it keeps. The fixture points FileSystem at a fresh
 * folder, which the shared Settings instance follows; a Settings built on an explicit path reads
 * the file as a restarted game would. Setters write to disk at once, so a second store sees their
 * values without any flush. A file the store does not accept is renamed to ".corrupt-N" with one
 * log line, after which the store starts empty and can be written again.
 */
#include "engine/storage/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/FileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fsys = std::filesystem;

namespace {

class SettingsStore : public ::testing::Test {
  protected:
    // One test also calls this midway to move to a second folder, so it must stay repeatable.
    void SetUp() override {
        folder_ = testsupport::makeTempFolder("settings-test") + "/";
        FileSystem::getInstance().setWritablePath(folder_);
    }
    void TearDown() override { fsys::remove_all(folder_); }

    // Built from folder_ on each call, so it follows a change of folder.
    std::string file() const { return folder_ + Settings::kFileName; }
    void write(const std::string& path, const std::string& text) const {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fsys::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string folder_;
};

}  // namespace

TEST_F(SettingsStore, ValuesSurviveARestart) {
    Settings* settings = Settings::getInstance();
    EXPECT_EQ(settings->path(), file());
    settings->setBoolForKey("audioStatus", true);
    settings->setIntegerForKey("fileNumber", 5);
    // The lowest int has no positive counterpart, so it shows that sign and digits are read
    // together.
    settings->setIntegerForKey("lowest", INT_MIN);
    settings->setFloatForKey("volume", 0.3f);
    settings->setDoubleForKey("precise", 0.1);
    // Quotes and the newline need escaping in the file, and the other characters take several
    // UTF-8 bytes.
    settings->setStringForKey("name", "Gâteau \"🧁\"\n");
    settings->setBoolForKey("gone", true);
    settings->removeKey("gone");

    // The shared store must reload what it wrote, and a new one must find the same in the file.
    // Both are created before the loop body first runs.
    for (Settings* store : {settings, new Settings(file())}) {
        store->reload();
        EXPECT_TRUE(store->getBoolForKey("audioStatus"));
        EXPECT_EQ(store->getIntegerForKey("fileNumber"), 5);
        EXPECT_EQ(store->getIntegerForKey("lowest"), INT_MIN);
        // Compared exactly, here and for the double: the number written to the file must carry
        // enough digits to give back the same value.
        EXPECT_EQ(store->getFloatForKey("volume"), 0.3f);
        EXPECT_EQ(store->getDoubleForKey("precise"), 0.1);
        EXPECT_EQ(store->getStringForKey("name"), "Gâteau \"🧁\"\n");
        EXPECT_FALSE(store->hasKey("gone"));
        // Only the second store belongs to the test; the shared instance must not be deleted.
        if (store != settings)
            delete store;
    }
}

TEST_F(SettingsStore, DefaultsAndConversions) {
    Settings* settings = Settings::getInstance();
    EXPECT_FALSE(settings->getBoolForKey("everLaunchA"));
    EXPECT_TRUE(settings->getBoolForKey("everLaunchA", true));
    EXPECT_EQ(settings->getIntegerForKey("fileNumber"), 0);
    EXPECT_EQ(settings->getIntegerForKey("fileNumber", 7), 7);
    EXPECT_EQ(settings->getStringForKey("missing", "fallback"), "fallback");

    settings->setIntegerForKey("count", 3);
    settings->setStringForKey("text", "12");
    settings->setDoubleForKey("large", 1e12);
    EXPECT_EQ(settings->getFloatForKey("count"), 3.0f);
    EXPECT_TRUE(settings->getBoolForKey("count"));
    // 1e12 does not fit an int, so the result stops at INT_MAX, 2147483647, rather than wrapping.
    EXPECT_EQ(settings->getIntegerForKey("large"), INT_MAX);
    EXPECT_EQ(settings->getIntegerForKey("text", -1), -1);  // a string is not a number
    EXPECT_EQ(settings->getStringForKey("count", "none"), "none");

    testsupport::LogCapture log;
    // The key held 3 until now. A non-finite value removes it instead of leaving the old number
    // behind.
    settings->setFloatForKey("count", INFINITY);
    EXPECT_FALSE(settings->hasKey("count"));
    EXPECT_EQ(log.count("non-finite"), 1);
}

TEST_F(SettingsStore, FollowsTheWritableDirectory) {
    Settings::getInstance()->setIntegerForKey("fileNumber", 2);
    // Saved because SetUp overwrites folder_, and TearDown will remove only the second folder.
    std::string first = folder_;
    SetUp();  // a second fresh folder
    // The default shows that nothing from the first folder stays in memory.
    EXPECT_EQ(Settings::getInstance()->getIntegerForKey("fileNumber"), 0);
    FileSystem::getInstance().setWritablePath(first);
    EXPECT_EQ(Settings::getInstance()->getIntegerForKey("fileNumber"), 2);
    fsys::remove_all(first);
}

TEST_F(SettingsStore, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    // In order: JSON cut short, valid JSON that is no object, an empty file, and binary bytes.
    const std::string cases[] = {"{\"audioStatus\": tru", "[true]", "", "\x89PNG\r\n"};
    int n = 0;
    for (const std::string& contents : cases) {
        ++n;
        write(file(), contents);
        testsupport::LogCapture log;
        Settings settings(file());
        EXPECT_FALSE(settings.hasKey("audioStatus")) << n;
        // The files set aside earlier stay in the folder, so the suffix grows with the case
        // number: the third case gives ".corrupt-3".
        std::string aside = file() + ".corrupt-" + std::to_string(n);
        EXPECT_EQ(read(aside), contents) << n;
        EXPECT_EQ(log.lines().size(), 1u) << n;
        EXPECT_EQ(log.count(aside), 1) << n;

        settings.setBoolForKey("audioStatus", false);
        Settings restarted(file());
        // Asks hasKey because the stored value is false, which a missing key would return too.
        EXPECT_TRUE(restarted.hasKey("audioStatus")) << n;
    }
}

TEST_F(SettingsStore, WhatTheStoreNeverWritesIsDamagedAndCostsNoMoreThanReadingIt) {
    struct Case {
        const char* name;
        // Puts the case's entry at the given path. It returns void, as the ASSERT_EQ in one of the
        // makers requires.
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    // The contents are captured by value, since the returned function runs long after this
    // parameter is gone.
    auto text = [this](std::string contents) {
        return [this, contents](const std::string& path) { write(path, contents); };
    };
    // Two levels give "[[]]", so the text is twice as long as the level count.
    auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    // The reasons depend on kMaxFileSize. 30,000 levels make 60,007 bytes with the wrapper and
    // must stay within it; 65,000 make 130,000 and must exceed it. The case with a NUL passes its
    // length, 6, because a plain literal would end at the NUL.
    const Case cases[] = {
        {"a FIFO (would block the launch)",
         [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         "not a regular file"},
        {"a device (would read for ever)",
         [](const std::string& path) { fsys::create_symlink("/dev/zero", path); },
         "not a regular file"},
        {"30,000 levels deep, under the size limit", text("{\"a\": " + nested(30000) + "}"),
         "settings object"},
        {"65,000 levels deep", text(nested(65000)), "larger than"},
        {"an object inside", text(R"({"audioStatus": true, "more": {"fileNumber": 3}})"),
         "settings object"},
        {"an array inside", text(R"({"fileNumber": [3]})"), "settings object"},
        {"a number, then bytes", text(std::string("0\0|\7ua", 6)), "settings object"},
        {"over the size limit",
         text("{\"name\": \"" + std::string(Settings::kMaxFileSize, 'x') + "\"}"), "larger than"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        fsys::remove(file());  // the previous case's rewrite
        c.make(file());
        testsupport::LogCapture log;
        // The constructor itself must return: opening a FIFO for reading normally waits for a
        // writer, and /dev/zero has no end.
        Settings settings(file());
        EXPECT_FALSE(settings.hasKey("audioStatus"));
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count(c.reason), 1);
        std::string aside = file() + ".corrupt-" + std::to_string(n);
        // symlink_status looks at the entry itself, so the link to the device is found as a link,
        // not by its target.
        EXPECT_TRUE(fsys::exists(fsys::symlink_status(aside)));
        EXPECT_FALSE(fsys::exists(fsys::symlink_status(file())));

        settings.setBoolForKey("audioStatus", true);
        EXPECT_LT(fsys::file_size(file()), 100u);  // the rewrite is the store, nothing more
    }
}

TEST_F(SettingsStore, AKeyHoldingAnotherKindThanDeclaredDamagesTheFile) {
    const std::string contents = R"({"fileNumber": "3", "audioStatus": true})";
    write(file(), contents);
    // Loading succeeds, since a string is a valid value. Only the declaration below makes it
    // wrong.
    Settings settings(file());
    settings.expectKind("audioStatus", Settings::Kind::Bool);  // holds a bool: fine
    EXPECT_TRUE(settings.getBoolForKey("audioStatus"));
    testsupport::LogCapture log;
    // The check runs at once on what is already loaded, and a mismatch sets the whole file aside,
    // not just this key.
    settings.expectKind("fileNumber", Settings::Kind::Number);
    EXPECT_EQ(settings.getIntegerForKey("fileNumber", -1), -1);
    EXPECT_FALSE(settings.hasKey("audioStatus"));  // defaults for everything
    EXPECT_EQ(read(file() + ".corrupt-1"), contents);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("\"fileNumber\""), 1);

    // Declarations hold when the file is read again; numbers still read as bools.
    write(file(), R"({"fileNumber": true})");
    settings.reload();
    EXPECT_FALSE(settings.hasKey("fileNumber"));
    EXPECT_TRUE(fsys::exists(file() + ".corrupt-2"));
    write(file(), R"({"fileNumber": 4, "audioStatus": 1})");
    settings.reload();
    EXPECT_EQ(settings.getIntegerForKey("fileNumber"), 4);
    EXPECT_TRUE(settings.getBoolForKey("audioStatus"));
    // ...but only 0 and 1: any other number is no bool.
    write(file(), R"({"fileNumber": 4, "audioStatus": 3})");
    // The 3 costs the valid fileNumber as well: one wrong key empties the store.
    settings.reload();
    EXPECT_FALSE(settings.hasKey("fileNumber"));
    EXPECT_TRUE(fsys::exists(file() + ".corrupt-3"));
}

TEST_F(SettingsStore, AnUnreadableFileIsKeptAside) {
    fsys::create_directory(file());  // reading a folder fails
    testsupport::LogCapture log;
    Settings settings(file());
    // The folder is renamed as it is, which frees the name for the write below.
    EXPECT_TRUE(fsys::is_directory(file() + ".corrupt-1"));
    EXPECT_EQ(log.count("not a regular file"), 1);
    settings.setIntegerForKey("fileNumber", 1);
    // The temporary store reads the file afresh, so this proves the write reached the disk.
    EXPECT_EQ(Settings(file()).getIntegerForKey("fileNumber"), 1);
}

TEST_F(SettingsStore, WritesLeaveOnlyAPrivateFile) {
    Settings* settings = Settings::getInstance();
    for (int i = 0; i < 5; ++i)
        settings->setIntegerForKey("fileNumber", i);
    EXPECT_EQ(entries(), std::vector<std::string>{Settings::kFileName});
    struct stat info {};
    ASSERT_EQ(stat(file().c_str(), &info), 0);
    // The mask covers the group and other bits; the owner's bits are left open.
    EXPECT_EQ(info.st_mode & 0077, 0u);
}

TEST_F(SettingsStore, AFailedWriteKeepsTheValueAndLeavesNoTemporaryFile) {
    testsupport::LogCapture log;
    Settings nowhere(folder_ + "no-such-folder/" + Settings::kFileName);
    nowhere.setBoolForKey("audioStatus", true);
    // The value is held in memory even though the missing folder made the write fail.
    EXPECT_TRUE(nowhere.getBoolForKey("audioStatus"));
    EXPECT_EQ(log.count("cannot write"), 1);

    // The rename over a folder in the way fails after the temporary file was written.
    Settings blocked(file());
    // Made only after the store was built: a constructor that met this folder would move it aside
    // and the write would succeed. The inner folder keeps it non-empty, so no rename can replace
    // it.
    fsys::create_directories(file() + "/inside");
    blocked.setIntegerForKey("fileNumber", 1);
    EXPECT_EQ(blocked.getIntegerForKey("fileNumber"), 1);
    // The same capture is still running, so the count includes the first failure.
    EXPECT_EQ(log.count("cannot write"), 2);
    EXPECT_EQ(entries(), std::vector<std::string>{Settings::kFileName});
}
