/*
 * Passes effects to the audio engine with its other playback arguments fixed.
 */
#include "core/SoundEffect.h"

#include "engine/audio/AudioEngine.h"

unsigned playEffect(const std::string& path, bool loop) {
    return engine::AudioEngine::getInstance()->playEffect(path, loop, 1.0f, 0, 1.0f);
}
