#include "engine/audio/null/NullAudioBackend.h"

namespace engine::detail {

// Music without a device has no length, so it counts as playing until stopped.
bool NullAudioBackend::playMusic(const std::string&, bool) {
    musicPlaying_ = true;
    return true;
}

unsigned NullAudioBackend::playEffect(const std::string&, const EffectOptions&) {
    return nextId_++;
}

}  // namespace engine::detail
