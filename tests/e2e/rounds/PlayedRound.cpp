/*
 * Reads what a finished round left in its folder under CK_ROUNDS_DIR and keeps it for the life of
 * the test process.
 */
#include "tests/e2e/rounds/PlayedRound.h"

#include <fstream>
#include <iterator>
#include <map>

namespace e2e {

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PlayedRound readRound(const std::string& folder) {
    PlayedRound round;
    std::ifstream status(folder + "/status");
    // With no status file the read fails and status stays -1, so a test's check for 0 fails and
    // prints this hint.
    if (!(status >> round.status)) {
        round.output = "no round in " + folder + ": run the tests through ctest, whose fixture " +
                       "\"rounds\" plays it first";
        return round;
    }
    round.output = readFile(folder + "/output.txt");
    round.shots = folder + "/shots";
    round.data = folder + "/data";
    round.sound = folder + "/sound.raw";
    return round;
}

}  // namespace

const PlayedRound& playedRound(const std::string& window) {
    // Map entries never move, so references handed out earlier stay valid as other windows are
    // added.
    static std::map<std::string, PlayedRound> rounds;
    auto found = rounds.find(window);
    if (found == rounds.end())
        found = rounds.emplace(window, readRound(std::string(CK_ROUNDS_DIR) + "/" + window)).first;
    return found->second;
}

}  // namespace e2e
