// Feeds arbitrary bytes to the property-list reader. Whatever the input, it
// must return a value or null without crashing, leaking or reading out of
// bounds (the build runs it under AddressSanitizer and UndefinedBehaviorSanitizer).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/storage/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::PropertyList::valueFromString(text, "fuzz input");
    engine::AutoreleasePool::current().drain();
    return 0;
}
