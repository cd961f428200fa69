/*
 * Holds the one process-wide stage pointer; current() aborts with a message rather than
 * dereference null when none is installed.
 */
#include "engine/scene/Stage.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
Stage* installed = nullptr;
}

Stage& Stage::current() {
    if (!installed) {
        std::fprintf(stderr, "engine: a node was used before the director was made\n");
        std::abort();
    }
    return *installed;
}

void Stage::install(Stage* stage) {
    installed = stage;
}

}  // namespace engine
