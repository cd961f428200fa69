#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The file that keeps the round in progress across a quit, a kill or a
// closed browser tab: "round.dat" in the writable directory.
//
// Bytes: "CKROUND\n", the version, the flavor, the step's name, the cupcake's
// bytes (empty before decoration), then a checksum of all that; every number
// a little-endian 32-bit word, every name and block after its length. The file
// is replaced atomically, so it is always a whole round, old or new.
//
// It holds at most kMaxBytes (8 MiB). The cupcake is the largest part: the
// coat's canvas uncompressed (under 0.5 MiB for the game's 380 x 300
// frostings) and the pen's lines (about 25 bytes a point, so hours of
// drawing fit). A file beyond the bound is damaged, and reading one never
// costs more memory than that.
//
// A file that is damaged, cut short, too big, of another version or not of
// this game is moved aside ("round.dat.corrupt-<n>", as the damaged settings)
// and never read again; the game then starts with no round to continue.
namespace RoundFile {

inline constexpr const char* kName = "round.dat";
inline constexpr uint32_t kVersion = 1;
inline constexpr size_t kMaxBytes = 8 * 1024 * 1024;
inline constexpr size_t kMaxStepName = 64;

struct Contents {
    int flavor = 0;
    std::string step;              // the name of the step's screen
    std::vector<uint8_t> cupcake;  // CupcakeRecord's bytes, or none
};

// The file's full path.
std::string path();
std::vector<uint8_t> encode(const Contents& contents);
// The round of `bytes`; none (with `why`) when they are not a whole round of this version.
std::optional<Contents> decode(const std::vector<uint8_t>& bytes, std::string& why);
// Writes `bytes` (of encode) atomically; "" on success, else what failed. Any thread.
std::string writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// The kept round: none when there is no file; a file that cannot be read as
// one is kept aside (see above) and gives none.
std::optional<Contents> read();
// Moves the file aside as damaged, with a log line saying `why`.
void keepAside(const std::string& why);

}  // namespace RoundFile
