#pragma once

#include <string>
#include <vector>

namespace e2e {

// What a run of the game printed and how it ended.
struct Run {
    int status = -1;     // exit status
    std::string output;  // stdout and stderr together
};

// Runs the game executable headless with `args` (plus a fresh --data-dir and the
// tests' asset folder unless given), waits for it and collects its output.
Run runGame(const std::vector<std::string>& args);

// A new empty folder under the system's temporary folder.
std::string makeTempFolder();

// Writes `text` as the script file `name` in `folder`; returns its path.
std::string writeScript(const std::string& folder, const std::string& name,
                        const std::string& text);

}  // namespace e2e
