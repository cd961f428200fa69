// A stop signal (the system shutting down, Ctrl-C at a terminal) ends the
// game at once, also in kiosk mode, where a child's close asks the gate.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/e2e/GameProcess.h"

namespace {

// Starts the game in kiosk mode on a script that waits for minutes, sends it
// `signal` once its first scene runs (a loaded machine may take seconds to get
// there) and reports how it ended: "status=N", or "hung" when it was still
// running ten seconds later.
std::string endWithSignal(const std::string& signal) {
    std::string folder = e2e::makeTempFolder();
    std::string script = e2e::writeScript(folder, "wait.txt", "wait 600\n");
    std::string trace = folder + "/trace.txt";
    std::string command = std::string("'") + CK_GAME_BINARY +
                          "' --headless --kiosk --trace --script '" + script + "' --data-dir '" +
                          folder + "/data' --assets '" + CK_TEST_ASSETS + "' > '" + trace +
                          "' 2>&1 & pid=$!; " + "for i in $(seq 1 600); do grep -q '^scene ' '" +
                          trace + "' && break; sleep 0.1; done; kill -" + signal + " $pid; " +
                          "for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; "
                          "done; if kill -0 $pid 2>/dev/null; then kill -KILL $pid; echo hung; fi; "
                          "wait $pid; echo status=$?";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe))
            output += buffer.data();
        pclose(pipe);
    }
    std::filesystem::remove_all(folder);
    return output;
}

}  // namespace

TEST(StopSignals, TermAndIntEndAKioskGameAtOnceAndNormally) {
    for (const char* signal : {"TERM", "INT"})
        EXPECT_EQ(endWithSignal(signal), "status=0\n") << signal;
}
