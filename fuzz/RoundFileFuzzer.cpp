// Feeds arbitrary bytes to the kept round's reader as the round file, and to
// the cupcake's reader as its bytes. Whatever they hold, reading must neither
// crash, leak nor take more than the file's bound; whatever is accepted must
// come out the same after it is written again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/RoundFile.h"
#include "decoration/CupcakeRecord.h"

namespace {

void expectSameCupcake(const CupcakeRecord& cupcake) {
    std::string why;
    std::vector<uint8_t> bytes = cupcake.encode();
    std::optional<CupcakeRecord> again = CupcakeRecord::decode(bytes, why);
    if (!again || again->encode() != bytes)
        std::abort();  // what was read could not be written and read back
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > RoundFile::kMaxBytes)
        return 0;
    std::vector<uint8_t> bytes(data, data + size);
    std::string why;
    if (std::optional<RoundFile::Contents> round = RoundFile::decode(bytes, why)) {
        if (RoundFile::encode(*round) != bytes)
            std::abort();
        if (std::optional<CupcakeRecord> cupcake = CupcakeRecord::decode(round->cupcake, why))
            expectSameCupcake(*cupcake);
    }
    if (std::optional<CupcakeRecord> cupcake = CupcakeRecord::decode(bytes, why))
        expectSameCupcake(*cupcake);
    return 0;
}
