#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// Points HOME (and XDG_CONFIG_HOME below it) at a fresh folder for as long as it
// lives, so code that writes into the user's folders writes into the test's.
class ScopedHome {
  public:
    explicit ScopedHome(const std::string& folder) : folder_(folder) {
        std::filesystem::create_directories(folder_);
        if (const char* home = std::getenv("HOME"))
            savedHome_ = home;
        setenv("HOME", folder_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder_ + "/.config").c_str(), 1);
    }
    ~ScopedHome() {
        setenv("HOME", savedHome_.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

    const std::string& path() const { return folder_; }

  private:
    std::string folder_, savedHome_;
};

}  // namespace testsupport
