/*
 * Turns a round into bytes and back, and keeps those bytes in one file. Saving takes two calls,
 * encode and then writeBytes. Reading goes through read, which loads the file and hands it to
 * decode; decode checks the magic, the version, the checksum and then the parts. Whatever fails on
 * the way leaves its reason in `why`, and keepAside takes the file out of the way with that reason
 * in the log.
 */
#include "core/RoundFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/ByteWords.h"
#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileSystem.h"

namespace RoundFile {

namespace {

constexpr char kMagic[] = "CKROUND\n";
// Leaves out the terminating zero, so the magic takes 8 bytes in the file.
constexpr size_t kMagicSize = sizeof(kMagic) - 1;

// Reads the parts in order, starting just after the magic and stopping at `end`. It refers to the
// caller's bytes, which must outlive it.
class Cursor {
  public:
    explicit Cursor(const std::vector<uint8_t>& bytes, size_t end) : bytes_(bytes), end_(end) {}
    bool word(uint32_t& out) { return takeWord(bytes_, end_, at_, out); }
    bool block(size_t size, std::vector<uint8_t>& out) {
        // Compares with what is left instead of adding to at_, as a huge damaged length could
        // overflow the sum where size_t has 32 bits.
        if (end_ - at_ < size)
            return false;
        out.assign(bytes_.begin() + static_cast<long>(at_),
                   bytes_.begin() + static_cast<long>(at_ + size));
        at_ += size;
        return true;
    }
    bool atEnd() const { return at_ == end_; }

  private:
    const std::vector<uint8_t>& bytes_;
    size_t end_;
    size_t at_ = kMagicSize;
};

// FNV-1a: catches a changed or lost byte anywhere in the file.
uint32_t checksum(const uint8_t* bytes, size_t size) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

std::string path() {
    return engine::FileSystem::getInstance().getWritablePath() + kName;
}

std::vector<uint8_t> encode(const Contents& contents) {
    std::vector<uint8_t> bytes(kMagic, kMagic + kMagicSize);
    putWord(bytes, kVersion);
    putWord(bytes, static_cast<uint32_t>(contents.flavor));
    putWord(bytes, static_cast<uint32_t>(contents.step.size()));
    bytes.insert(bytes.end(), contents.step.begin(), contents.step.end());
    putWord(bytes, static_cast<uint32_t>(contents.cupcake.size()));
    bytes.insert(bytes.end(), contents.cupcake.begin(), contents.cupcake.end());
    // The checksum is computed before putWord is entered, so it covers everything but itself.
    putWord(bytes, checksum(bytes.data(), bytes.size()));
    return bytes;
}

std::optional<Contents> decode(const std::vector<uint8_t>& bytes, std::string& why) {
    // At least 12 bytes are needed, which also keeps the subtraction of 4 below from wrapping.
    if (bytes.size() < kMagicSize + 4 || std::memcmp(bytes.data(), kMagic, kMagicSize) != 0) {
        why = "is not a round of this game";
        return std::nullopt;
    }
    size_t body = bytes.size() - 4;
    // The version is checked before the checksum, so a file of another version is reported as that
    // and not as damaged.
    Cursor sum(bytes, bytes.size());
    uint32_t version = 0;
    if (!sum.word(version) || version != kVersion) {
        why = "is a round of another version (" + std::to_string(version) + ")";
        return std::nullopt;
    }
    uint32_t stored = 0;
    size_t storedAt = body;
    takeWord(bytes, bytes.size(), storedAt, stored);
    if (stored != checksum(bytes.data(), body)) {
        why = "is damaged (its checksum does not match)";
        return std::nullopt;
    }
    Cursor read(bytes, body);
    Contents contents;
    uint32_t flavor = 0, stepSize = 0, cupcakeSize = 0;
    std::vector<uint8_t> step;
    // Follows the order of encode and stops at the first part that fails, so no length is used
    // before it was read. atEnd refuses bytes left over between the cupcake and the checksum.
    bool whole = read.word(version) && read.word(flavor) && read.word(stepSize) &&
                 stepSize <= kMaxStepName && read.block(stepSize, step) && read.word(cupcakeSize) &&
                 read.block(cupcakeSize, contents.cupcake) && read.atEnd();
    // The bound keeps the cast to int in range: a flavor of -1 is stored as 4294967295 and refused
    // here.
    if (!whole || flavor > 1000) {
        why = "is damaged (its parts do not fit together)";
        return std::nullopt;
    }
    contents.flavor = static_cast<int>(flavor);
    contents.step.assign(step.begin(), step.end());
    return contents;
}

std::string writeBytes(const std::string& file, const std::vector<uint8_t>& bytes) {
    if (bytes.size() > kMaxBytes)
        return "the round is bigger than a round file may be";
    return engine::writeFileAtomically(file, bytes.data(), bytes.size());
}

std::optional<Contents> read() {
    std::string text;
    bool exists = false;
    std::string why = engine::readSmallFile(path(), kMaxBytes, false, text, exists);
    if (!exists && why.empty())
        return std::nullopt;  // no round kept
    // A file that could not be loaded skips decode and keeps the loader's reason.
    std::optional<Contents> contents =
        why.empty() ? decode(std::vector<uint8_t>(text.begin(), text.end()), why) : std::nullopt;
    if (!contents)
        keepAside(why);
    return contents;
}

void keepAside(const std::string& why) {
    std::string file = path();
    std::string aside = engine::keepFileAside(file);
    if (!aside.empty()) {
        engine::logWarning("RoundFile: %s %s; kept it as %s, no round to continue", file.c_str(),
                           why.c_str(), aside.c_str());
        return;
    }
    // Removed as a last resort, or the next start would meet the same file again.
    engine::logWarning("RoundFile: %s %s and cannot be moved aside (%s); removed it", file.c_str(),
                       why.c_str(), std::strerror(errno));
    ::unlink(file.c_str());
}

}  // namespace RoundFile
