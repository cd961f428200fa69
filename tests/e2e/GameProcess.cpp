/*
 * Turns an argument list into one quoted shell command, runs the game with it as a child process
 * and gathers everything it prints through a pipe until it ends.
 */
#include "tests/e2e/GameProcess.h"
#include "tests/support/TempFolder.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace e2e {

namespace {

// Single-quotes `text` for the shell.
std::string quoted(const std::string& text) {
    std::string result = "'";
    // A single quote cannot be escaped inside single quotes, so each one closes the string, adds
    // an escaped quote and reopens it: a'b becomes 'a'\''b'.
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

}  // namespace

std::string makeTempFolder() {
    return testsupport::makeTempFolder("cupcake-e2e/run");
}

std::string writeScript(const std::string& folder, const std::string& name,
                        const std::string& text) {
    std::string path = folder + "/" + name;
    std::ofstream(path) << text;
    return path;
}

Run runGame(const std::vector<std::string>& args) {
    std::string command = quoted(CK_GAME_BINARY) + " --headless";
    bool hasDataDir = false, hasAssets = false;
    for (const std::string& arg : args) {
        command += " " + quoted(arg);
        hasDataDir = hasDataDir || arg == "--data-dir";
        hasAssets = hasAssets || arg == "--assets";
    }
    if (!hasDataDir)
        command += " --data-dir " + quoted(makeTempFolder());
    if (!hasAssets)
        command += " --assets " + quoted(CK_TEST_ASSETS);
    command += " 2>&1";

    Run run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    size_t count = 0;
    // Reading to the end comes before pclose, since a child blocked on a full pipe would never
    // exit.
    while ((count = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), count);
    int status = pclose(pipe);
    // A run ended by a signal gives -1, as a failed popen does, so neither passes for status 0.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace e2e
